/*
 * Turns a template index, drawn or given, into a placed employee; a failed step yields nullptr and
 * leaves no clone behind.
 */
#include "game/employees/EmployeeGenerator.h"

#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "game/employees/EmployeeController.h"

namespace cubiklo {

EmployeeController* EmployeeGenerator::InstantiateEmployeePrefab(const engine::Transform& transform) {
  if (employees.empty()) return nullptr;
  return InstantiateModel(random().Range(0, static_cast<int>(employees.size())), transform);
}

EmployeeController* EmployeeGenerator::InstantiateModel(int index, const engine::Transform& transform) {
  // A restored index may not fit the current list: with three templates 0 to 2 pass, while -1 and
  // 3 give nullptr.
  if (index < 0 || index >= static_cast<int>(employees.size())) return nullptr;
  const engine::Template& model = employees[static_cast<std::size_t>(index)];
  const engine::Vec3 position = transform.position();
  // Placed before it wakes up, so the navigation agent joins the surface where it stands.
  engine::SceneObject& clone = world().Instantiate([&model, position](engine::SceneObject& root) {
    // The template fills the root first, so the pose set after it wins over any the template gave.
    model(root);
    root.transform.SetLocalPosition(position);
    root.transform.SetLocalRotation(engine::Quat{});
  });
  auto* employee = clone.GetComponent<EmployeeController>();
  if (employee == nullptr) {
    world().Destroy(clone);
    return nullptr;
  }
  employee->modelIndex = index;
  return employee;
}

}  // namespace cubiklo
