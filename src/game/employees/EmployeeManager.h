#pragma once
// The roster: the employees on the payroll in hiring order, hiring at free desks, removal,
// the game-over walk to the windows, and every employee event the sound, door and window
// parts listen to.

#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "game/employees/EmployeeStats.h"

namespace cubiklo {

class EmployeeController;
class EmployeeGenerator;
class OfficeDesk;
class WindowPoint;

class EmployeeManager {
 public:
  EmployeeManager(EmployeeGenerator* employeeGenerator, const EmployeeStats& employeeStats);

  [[nodiscard]] const std::vector<EmployeeController*>& EmployeeList() const { return EmployeeList_; }
  [[nodiscard]] int CurrentEmployees() const { return static_cast<int>(EmployeeList_.size()); }
  [[nodiscard]] const cubiklo::EmployeeStats& EmployeeStats() const { return employeeStats; }

  engine::Event<> OnEmployeeCreated;
  engine::Event<WindowPoint*> OnEmployeeWindow;
  engine::Event<WindowPoint*> OnEmployeeClosed;
  engine::Event<> OnRageWindow;
  engine::Event<> OnRageDestroy;
  engine::Event<> OnBackToWork;
  engine::Event<> OnAnswerCry;
  engine::Event<> OnAnswerYay;
  engine::Event<> OnFired;
  engine::Event<> OnPlane;
  engine::Event<> OnPayMoney;
  engine::Event<> OnDoorFired;

  // Observation hooks for tools that watch a game (the simulator's trace). The game itself
  // never listens to them; each is raised next to the game event it describes.
  // A request was drawn: type is a RequestType, value dollars or days.
  engine::Event<EmployeeController*, int /*type*/, int /*value*/> OnRequestDrawn;
  // A pending request was answered, before the answer takes effect (the request is still
  // readable on the employee). by: 0 the player, 1 a standing order, 2 the waiting time ran out.
  engine::Event<EmployeeController*, bool /*accepted*/, int /*by*/> OnRequestAnswered;
  engine::Event<EmployeeController*, int /*days*/> OnHolidayStarted;
  engine::Event<EmployeeController*> OnHolidayEnded;
  engine::Event<EmployeeController*> OnProcrastinate;
  engine::Event<EmployeeController*> OnForcedToWork;
  // A rage started: smash (the computer) or not (a window jump).
  engine::Event<EmployeeController*, bool /*smash*/> OnRage;
  // The jumper leaves through the window, just before it is removed.
  engine::Event<EmployeeController*> OnJumped;
  engine::Event<EmployeeController*> OnEmployeeFired;
  // Controls to answer came up for the employee: a sign or a button over its head, or its
  // bubble joining the request list (a player who watches for them need not look at
  // everybody).
  engine::Event<EmployeeController*> OnControlsShown;
  // After a hire has been charged (`cost`) and OnEmployeeCreated raised.
  engine::Event<EmployeeController*, OfficeDesk*, int /*cost*/> OnHired;

  // Hires at a free desk and charges `money` (the balance may go negative); false and
  // nothing charged when no desk is free or no employee could be made.
  bool TryCreateNewEmployee(int money, float happiness);
  // The new employee, or nullptr when there is no generator or template to make one from.
  EmployeeController* CreateNewEmployee(OfficeDesk* officeDesk, float happiness);
  // An employee put back from a saved game: the given number and model, wired but with no
  // request drawn and no routine started (the restorer sets both).
  EmployeeController* RestoreEmployee(OfficeDesk* officeDesk, int number, int model);
  // No effect when the employee is not on the list.
  void ReleaseEmployee(EmployeeController* employeeController);
  // Game over: everybody freezes and those at their desks head for a window.
  void AllEmployeesByTheWindow();

 private:
  // Entries leave the list in ReleaseEmployee, which every employee calls before it is
  // destroyed (DestroyEmployee, or its teardown as a last resort).
  std::vector<EmployeeController*> EmployeeList_;
  engine::Ref<EmployeeGenerator> employeeGenerator;
  cubiklo::EmployeeStats employeeStats;
  int hired_ = 0;
  friend class SaveCapture;
  friend class RunRestorer;
};

}  // namespace cubiklo
