#pragma once
// A node of a scene: name, tag, active flag, transform, components and children.
// A scene object owns its children and its components.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/OwnedList.h"
#include "engine/Tag.h"
#include "engine/Transform.h"

namespace engine {

class Scene;
class World;

class SceneObject final : public Object {
  // The flags come first, where they fill the end of the base: a full office is a few
  // hundred thousand objects.
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool live_ = false;  // the tree has been handed to the world; lifecycle hooks run
  bool destroyQueued_ = false;
  bool tornDown_ = false;

 public:
  SceneObject(World& world, Scene* scene, std::string name);
  ~SceneObject() override;

  std::string name;
  Tag tag;
  Transform transform{*this};

  [[nodiscard]] World& world() const { return *world_; }
  [[nodiscard]] Scene* scene() const { return scene_; }

  [[nodiscard]] bool activeSelf() const { return activeSelf_; }
  [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Adding to a live, active object runs Awake and OnEnable at once; while a template or
  // scene builder is still assembling the tree they run when it is instantiated.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }

  template <class T>
  [[nodiscard]] T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed_) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed_) out.push_back(t);
    }
  }
  // This object first, then its descendants depth first; inactive objects are skipped
  // unless asked for.
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (const auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
  }
  template <class T>
  [[nodiscard]] T* GetComponentInParent() const {
    for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }

  [[nodiscard]] const OwnedList<Component>& components() const { return components_; }

  // Hierarchy.
  [[nodiscard]] SceneObject* parent() const { return parent_; }
  [[nodiscard]] std::size_t childCount() const { return children_.size(); }
  [[nodiscard]] SceneObject& child(std::size_t index) const;
  // Path of child names separated by '/', relative to this object ("bg/bg2/Text");
  // inactive children are found too. nullptr when any step is missing.
  [[nodiscard]] SceneObject* Find(std::string_view path) const;
  // Path from the scene root, for messages and tests ("Canvas/HUD/money").
  [[nodiscard]] std::string Path() const;
  SceneObject& CreateChild(std::string childName);
  // Moves this object under `newParent` (nullptr: to the root of its scene).
  void SetParent(SceneObject* newParent, bool worldPositionStays = true);
  [[nodiscard]] bool IsDescendantOf(const SceneObject& other) const;

  // Changes whenever an object or a component in this subtree (this one included) is added
  // or removed, switched on or off, or moved to another parent.
  [[nodiscard]] std::uint64_t treeRevision() const { return treeRevision_; }
  // Changes whenever a transform in this subtree (this one's included) changes a local value
  // or its parent: a host that keeps placements skips subtrees where it stayed the same.
  [[nodiscard]] std::uint64_t moveRevision() const { return transform.moveRevision(); }

  // Fills this object from `content` the first time it is switched on (live and active in
  // the hierarchy), right before its components wake, as if `content` had run when it was
  // made: a part of a template that most copies never show costs one object until it is
  // shown. On an object that is switched on already, `content` runs at once.
  void FillWhenShown(std::function<void(SceneObject&)> content);
  [[nodiscard]] bool WaitsToBeFilled() const { return pendingContent_ != nullptr; }

  // Calls the handlers registered for `message` by this object's components.
  void SendMessage(std::string_view message, std::string_view argument = {});

 private:
  friend class World;
  friend class Scene;
  friend class Transform;
  friend class Component;

  void Attach(std::unique_ptr<Component> component);
  void RefreshActive(bool parentActive);
  void ResetActiveFlags(bool parentActive);  // before the tree is live: flags only, no hooks
  std::unique_ptr<SceneObject> DetachChild(SceneObject& child);
  // Something in this subtree changed: this object, its ancestors and the world take a new revision.
  void NoteTreeChange();
  void NoteMove();

  World* world_;
  Scene* scene_;
  SceneObject* parent_ = nullptr;
  OwnedList<SceneObject> children_;
  OwnedList<Component> components_;
  std::unique_ptr<std::function<void(SceneObject&)>> pendingContent_;
  std::uint64_t treeRevision_ = 0;
};

}  // namespace engine
