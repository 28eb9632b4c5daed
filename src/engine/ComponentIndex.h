#pragma once
// The live components of one kind (a class and whatever derives from it), kept as they are
// added and torn down, so that a host reaches all of them without walking the scene: the
// desktop sizes every screen canvas from one. Components of inactive objects count too.
// The list has no particular order.

#include <cstddef>
#include <cstdint>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

class ComponentIndex {
 public:
  using Matcher = bool (*)(const Component&);

  ComponentIndex(std::type_index type, Matcher matches) : type_(type), matches_(matches) {}

  [[nodiscard]] std::type_index type() const { return type_; }
  [[nodiscard]] const std::vector<Component*>& items() const { return items_; }
  // Changes whenever a component joins or leaves.
  [[nodiscard]] std::uint64_t revision() const { return revision_; }

  // Joins when it is of the kind; a component already listed stays listed once.
  void Offer(Component& component);
  void Remove(const Component& component);

 private:
  std::type_index type_;
  Matcher matches_;
  std::vector<Component*> items_;
  std::unordered_map<const Component*, std::size_t> slots_;  // index in items_
  std::uint64_t revision_ = 0;
};

}  // namespace engine
