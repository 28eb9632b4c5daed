#pragma once
// A desk: the seat where its employee works, the reservation flag and the holiday sign.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "game/office/SetAnimationDesk.h"

namespace cubiklo {

class OfficeDesk : public engine::Component {
 public:
  // Set in the desk template: a point inside the desk marking the seat.
  engine::Ref<engine::SceneObject> fixedTransform;

  // The seat anchor, where the employee stands to work.
  [[nodiscard]] engine::Transform& Transform() const { return transform_->transform; }
  [[nodiscard]] SetAnimationDesk* HolidayDesk() const { return setAnimationDesk; }

  bool Filled = false;

 protected:
  void Awake() override {
    transform_ = fixedTransform ? fixedTransform.Get() : &gameObject();
    setAnimationDesk = gameObject().GetComponent<SetAnimationDesk>();
  }

 private:
  engine::SceneObject* transform_ = nullptr;
  SetAnimationDesk* setAnimationDesk = nullptr;
};

}  // namespace cubiklo
