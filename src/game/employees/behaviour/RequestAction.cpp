#include "game/employees/behaviour/RequestAction.h"

#include <string>

#include "game/core/GameMetaManager.h"
#include "game/employees/EmployeeController.h"
#include "game/employees/behaviour/EmployeeStateController.h"
#include "game/ui/EmployeeCanvas2.h"
#include "game/ui/EmployeeUIController.h"

namespace cubiklo {
namespace {

// From this office size on, requests go to the list of bubbles on the screen.
constexpr int kBubbleOfficeSize = 5;

bool UseBubbles() {
  return GameMetaManager::Instance() != nullptr && GameMetaManager::Office().CurrentSize() >= kBubbleOfficeSize;
}

}  // namespace

void RequestAction::WaitingForRequest(EmployeeController& controller) {
  const EmployeeStateController* machine = controller.GetEmployeeStateController();
  if (machine == nullptr || machine->ForceWork) return;
  // A short decimal fits the string's own buffer: no allocation per frame.
  const std::string text = std::to_string(controller.RequestValue);
  // Without a bubble (a scene with no request list) the world-space UI asks instead.
  EmployeeCanvas2* bubble = UseBubbles() ? controller.employeeCanvas2() : nullptr;
  if (bubble != nullptr) {
    bubble->EnableUI(controller.NextRequest, text);
  } else if (EmployeeUIController* ui = controller.GetEmployeeUIController()) {
    ui->EnableUI(controller.NextRequest, text);
  }
}

}  // namespace cubiklo
