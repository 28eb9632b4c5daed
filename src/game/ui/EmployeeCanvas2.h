#pragma once
// The screen-space request bubble of one employee. While a request waits it sits in the
// request list ("showUnified"), sliding into its row (RequestList says where, and whether
// the row is on screen; without one, slot i is 255 units below the list's origin), so when
// a bubble leaves the ones below slide up. Hidden bubbles wait, switched off, under
// "hideUnified".
//
// Standing orders come first, as in the world-space UI. A bubble leaves the list when it is
// answered, and also when its employee's request ends without it (timed out, forced to
// work, rage), so that the list never shows a stale request; it is destroyed with its
// employee.

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/employees/RequestType.h"
#include "game/ui/AffordMark.h"

namespace cubiklo {

class EmployeeController;

class EmployeeCanvas2 : public engine::Component {
 public:
  static constexpr float kSlotSpacing = 255.0f;
  static constexpr float kHiddenY = -1500.0f;

  // Set in the template.
  float speed = 1500.0f;  // canvas units per second of game time
  engine::Ref<engine::SceneObject> payRaise;
  engine::Ref<engine::SceneObject> holidays;
  engine::Ref<engine::Text> payRaiseText;
  engine::Ref<engine::Text> holidaysText;
  AffordMark raiseMark;  // over payRaiseText: a raise the account cannot pay now

  engine::Event<bool> OnRequestAnswered;

  // The request list and the hidden store, found by name when first needed.
  [[nodiscard]] engine::SceneObject* showParent();
  [[nodiscard]] engine::SceneObject* hideParent();
  [[nodiscard]] bool InList() const;
  [[nodiscard]] bool AnsweringByStandingOrder() const { return byStandingOrder_; }
  // The employee that asks, named in the roster's OnControlsShown.
  void SetOwner(EmployeeController* owner) { owner_ = owner; }

  // Every frame while a request waits (office size 5 and more).
  void EnableUI(RequestType requestType, const std::string& text);
  void EnablePayRaise(const std::string& text);
  void EnableHolidays(const std::string& text);
  // Its buttons, the standing orders, and the HUD's unlock completions. A bubble that is
  // not in the list has no request: answering it only puts it away.
  void AcceptRequest();
  void DeclineRequest();
  // Back to the hidden store, off screen and switched off.
  void hide();

 protected:
  void Update() override;

 private:
  void Show();
  [[nodiscard]] bool HasRequest() const;

  engine::Ref<engine::SceneObject> showParent_;
  engine::Ref<engine::SceneObject> hideParent_;
  EmployeeController* owner_ = nullptr;
  bool byStandingOrder_ = false;
};

}  // namespace cubiklo
