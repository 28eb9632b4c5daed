#pragma once
// A clickable control. `Click` is what a pointer release over it does; tests and the
// simulator's players call it through the control's path.

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"

namespace engine {

class Button : public Component {
 public:
  Event<> onClick;
  bool interactable = true;
  // Pointer feedback, set by the dispatcher for the renderer.
  bool hovered = false;
  bool pressed = false;

  // True when the click was taken (active, enabled and interactable).
  bool Click();
  // A listener bound by the scene; it lives as long as the button.
  void AddListener(std::function<void()> listener) { listeners_.push_back(onClick.Subscribe(std::move(listener))); }

 private:
  std::vector<Subscription> listeners_;
};

}  // namespace engine
