#pragma once
// The holiday sign of a desk: shown while the desk's employee is away.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"

namespace cubiklo {

class SetAnimationDesk : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> holidayCartel;  // set in the desk template

  void ActivateHolidayCartel(bool activate) {
    if (holidayCartel) holidayCartel->SetActive(activate);
  }
};

}  // namespace cubiklo
