/*
 * Hires, restores and drops employees, keeping the list and the running hire number in step. A
 * hire takes a desk, has the generator build the employee, hooks up the desk's holiday sign,
 * initialises and lists the employee, and only then charges and announces it. A restore shares the
 * sign wiring but takes number and model from the caller and charges nothing.
 */
#include "game/employees/EmployeeManager.h"

#include <algorithm>

#include "game/core/GameMetaManager.h"
#include "game/employees/EmployeeController.h"
#include "game/employees/EmployeeGenerator.h"
#include "game/employees/EmployeeMovementController.h"
#include "game/office/OfficeDesk.h"
#include "game/office/SetAnimationDesk.h"

namespace cubiklo {

EmployeeManager::EmployeeManager(EmployeeGenerator* generator, const cubiklo::EmployeeStats& stats)
    : employeeGenerator(generator), employeeStats(stats) {}

bool EmployeeManager::TryCreateNewEmployee(int money, float happiness) {
  OfficeManager& office = GameMetaManager::Office();
  if (office.GetEmptyDeskCount() <= 0) return false;
  // The count can be positive while every desk is still reserved: nothing is charged then.
  OfficeDesk* desk = office.GetEmptyDesk();
  if (desk == nullptr) return false;
  EmployeeController* employee = CreateNewEmployee(desk, happiness);
  if (employee == nullptr) {
    // Gives the desk back, or the failed hire would leave it taken with nobody at it.
    desk->Filled = false;
    return false;
  }
  // Charged only once the employee is on the list, so listeners to both events find the new entry
  // there and the charge made.
  GameMetaManager::Money().RemoveMoney(money);
  OnEmployeeCreated.Raise();
  OnHired.Raise(employee, desk, money);
  return true;
}

EmployeeController* EmployeeManager::CreateNewEmployee(OfficeDesk* officeDesk, float happiness) {
  EmployeeGenerator* generator = employeeGenerator.Get();
  if (generator == nullptr || officeDesk == nullptr) return nullptr;
  // Before the door is placed (a tiny office) a new employee appears at its desk.
  const engine::Transform* door = GameMetaManager::Office().DoorPoint();
  EmployeeController* employee =
      generator->InstantiateEmployeePrefab(door != nullptr ? *door : officeDesk->Transform());
  if (employee == nullptr) return nullptr;
  // Counted after the null check, so a failed build uses up no number; with nothing restored, the
  // first hire gets 1.
  employee->number_ = ++hired_;
  if (SetAnimationDesk* sign = officeDesk->HolidayDesk()) {
    // The handler tests this reference on each call, since the sign may be gone by then.
    engine::Ref<SetAnimationDesk> target(sign);
    employee->AdoptSubscription(employee->OnHolidayTaked.Subscribe([target](bool away) {
      if (target) target->ActivateHolidayCartel(away);
    }));
  }
  employee->Init(officeDesk, happiness);
  EmployeeList_.push_back(employee);
  return employee;
}

EmployeeController* EmployeeManager::RestoreEmployee(OfficeDesk* officeDesk, int number, int model) {
  EmployeeGenerator* generator = employeeGenerator.Get();
  if (generator == nullptr || officeDesk == nullptr) return nullptr;
  EmployeeController* employee = generator->InstantiateModel(model, officeDesk->Transform());
  if (employee == nullptr) return nullptr;
  employee->number_ = number;
  // Later hires must not repeat a restored number: from 0, restoring 7 and then 3 leaves 7 here,
  // so the next hire gets 8.
  hired_ = std::max(hired_, number);
  if (SetAnimationDesk* sign = officeDesk->HolidayDesk()) {
    engine::Ref<SetAnimationDesk> target(sign);
    employee->AdoptSubscription(employee->OnHolidayTaked.Subscribe([target](bool away) {
      if (target) target->ActivateHolidayCartel(away);
    }));
  }
  employee->Wire(officeDesk, 0.0f);
  EmployeeList_.push_back(employee);
  return employee;
}

void EmployeeManager::ReleaseEmployee(EmployeeController* employeeController) {
  std::erase(EmployeeList_, employeeController);
}

void EmployeeManager::AllEmployeesByTheWindow() {
  // A copy: nothing here removes anybody, but the walk must not depend on that.
  const std::vector<EmployeeController*> everybody = EmployeeList_;
  for (EmployeeController* employee : everybody) {
    // Set for everybody, including those GoToWindow turns away because their target is not their
    // desk.
    employee->holidayEnd = 1;
    if (EmployeeMovementController* movement = employee->GetEmployeeMovementController()) movement->GoToWindow();
  }
}

}  // namespace cubiklo
