#pragma once
// A test a transition makes once a second. Decisions have no fields: one instance of each
// kind serves every state and every employee.

namespace cubiklo {

class EmployeeController;

class Decision {
 public:
  Decision() = default;
  Decision(const Decision&) = delete;
  Decision& operator=(const Decision&) = delete;
  virtual ~Decision() = default;

  [[nodiscard]] virtual bool Decide(EmployeeController& controller) const = 0;
};

}  // namespace cubiklo
