#pragma once
// The spot in front of a window where an enraged employee stops before jumping.

#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "game/office/WindowAnimation.h"

namespace cubiklo {

class WindowPoint : public engine::Component {
 public:
  [[nodiscard]] WindowAnimation* GetWindowAnimation() const { return windowAnimation; }

 protected:
  void Start() override {
    // The window's animation sits beside this point inside the same window wall.
    engine::SceneObject* parent = gameObject().parent();
    windowAnimation = parent != nullptr ? parent->GetComponentInChildren<WindowAnimation>() : nullptr;
  }

 private:
  WindowAnimation* windowAnimation = nullptr;
};

}  // namespace cubiklo
