#pragma once
// Builds the small office behind the main menu.

#include "engine/Component.h"
#include "engine/Object.h"

namespace cubiklo {

class OfficeGenerator;

class MainMenuManager : public engine::Component {
 public:
  static constexpr int kBackdropSize = 5;
  engine::Ref<OfficeGenerator> officeGenerator;

 protected:
  void Awake() override;
};

}  // namespace cubiklo
