#pragma once
// Makes employees: a random model template, cloned at a given spot.

#include <vector>

#include "engine/Component.h"
#include "engine/World.h"

namespace cubiklo {

class EmployeeController;

class EmployeeGenerator : public engine::Component {
 public:
  // Designer-set: the employee models.
  std::vector<engine::Template> employees;

  // A clone of a uniformly drawn template at the position of `transform`, without rotation;
  // nullptr when there is no template or the clone has no EmployeeController.
  EmployeeController* InstantiateEmployeePrefab(const engine::Transform& transform);
  // The employee of template `model` at `transform`, without a draw; nullptr for no such template.
  EmployeeController* InstantiateModel(int model, const engine::Transform& transform);
};

}  // namespace cubiklo
