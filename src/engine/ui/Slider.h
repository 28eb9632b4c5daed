#pragma once
// A horizontal slider with a value from 0 to 1.

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"

namespace engine {

class Slider : public Component {
 public:
  Event<float> onValueChanged;
  bool interactable = true;
  bool dragging = false;

  [[nodiscard]] float value() const { return value_; }
  // Clamps to 0..1 and raises onValueChanged when the value changes.
  void SetValue(float v);
  // Sets the value without raising the event.
  void SetValueWithoutNotify(float v);
  // A listener bound by the scene; it lives as long as the slider.
  void AddListener(std::function<void(float)> listener) {
    listeners_.push_back(onValueChanged.Subscribe(std::move(listener)));
  }

 private:
  std::vector<Subscription> listeners_;
  float value_ = 0.0f;
};

}  // namespace engine
