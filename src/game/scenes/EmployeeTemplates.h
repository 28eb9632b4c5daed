#pragma once
// The employee templates (one per model) with their behaviour, movement, presentation and
// navigation agent, and the two request UIs every employee clones when it is hired: the
// world-space UI over its head and the screen-space bubble of the request list.

#include <memory>
#include <vector>

#include "engine/World.h"
#include "game/employees/behaviour/EmployeeAIStats.h"

namespace cubiklo {
class EmployeeStateGraph;
}

namespace cubiklo::templates {

// The models of the desktop catalogue, one template each.
inline constexpr const char* kEmployeeModels[] = {"employee_a", "employee_b", "employee_c"};

// Moments of the jump animation: the scream early on, the end when it is over. The leap
// itself takes its first second; the jumper then stands at the window long enough for the
// "AHH!" bubble (shown a second in) to be read.
inline constexpr float kJumpLength = 1.6f;
inline constexpr float kJumpScreamAt = 0.25f;
inline constexpr float kJumpEndAt = kJumpLength;

std::vector<engine::Template> Employees(const std::shared_ptr<const EmployeeStateGraph>& stateGraph,
                                        const EmployeeAIStats& aiStats);
engine::Template Employee(const char* model, const std::shared_ptr<const EmployeeStateGraph>& stateGraph,
                          const EmployeeAIStats& aiStats);
engine::Template EmployeeRequestUI();
engine::Template EmployeeBubble();

}  // namespace cubiklo::templates
