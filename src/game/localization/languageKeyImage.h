#pragma once
// A keyed picture: one sprite per language, picked when it first appears.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"

namespace cubiklo {

class languageKeyImage : public engine::Component {
 public:
  std::vector<std::string> sprites;  // in language order

  void changeLanguagesImage();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Subscription subscription_;
};

}  // namespace cubiklo
