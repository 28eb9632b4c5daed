/*
 * Keeps a tree of objects consistent while parts are switched, added, moved and detached. A parent
 * owns its children and the scene owns the roots; parent_ only points back. Structural changes go
 * through NoteTreeChange, which stamps the object and its ancestors, and switching goes through
 * RefreshActive, which carries the parent's state down and has the world wake or disable
 * components. Until the tree is live, RefreshActive changes flags only.
 */
#include "engine/SceneObject.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/World.h"

namespace engine {

SceneObject::SceneObject(World& world, Scene* scene, std::string objectName)
    : name(std::move(objectName)), world_(&world), scene_(scene) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  NoteTreeChange();
  // Under an inactive parent only activeSelf_ changes; waking comes later, when the parent is
  // switched on and its RefreshActive reaches this child.
  RefreshActive(parent_ == nullptr || parent_->activeInHierarchy_);
}

// Kept in the transforms, next to the values the move wrote: a root's move touches nothing else.
void SceneObject::NoteMove() {
  // Relies on root_ being true wherever parent_ is null; otherwise the step upwards would go
  // through a null pointer.
  for (Transform* t = &transform;; t = &t->owner_->parent_->transform) {
    ++t->moveRevision_;
    if (t->root_) return;
  }
}

void SceneObject::NoteTreeChange() {
  // One number serves the whole way up: with the counter at 7, this object and its ancestors all
  // get 8, while siblings keep theirs.
  const std::uint64_t revision = ++world_->structureRevision_;
  for (SceneObject* o = this; o != nullptr; o = o->parent_) o->treeRevision_ = revision;
}

void SceneObject::FillWhenShown(std::function<void(SceneObject&)> content) {
  if (activeSelf_) {
    content(*this);
    return;
  }
  pendingContent_ = std::make_unique<std::function<void(SceneObject&)>>(std::move(content));
}

void SceneObject::RefreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // An unchanged state ends the walk here, children included, as their state follows from it.
  if (now == activeInHierarchy_ || tornDown_) return;
  if (now && live_ && pendingContent_) {
    // Filled while still switched off: what it adds wakes below, with the rest of it.
    const std::unique_ptr<std::function<void(SceneObject&)>> content = std::move(pendingContent_);
    (*content)(*this);
  }
  activeInHierarchy_ = now;
  if (live_) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component& c = *components_[i];
      if (now) {
        world_->Awaken(*this);
        break;
      }
      world_->RunDisable(c);
      // Deactivating an object stops the routines of its components.
      world_->StopRoutinesOf(c);
    }
  }
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(now);
}

void SceneObject::ResetActiveFlags(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (const auto& child : children_) child->ResetActiveFlags(activeInHierarchy_);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  Component& c = *component;
  components_.push_back(std::move(component));
  NoteTreeChange();
  world_->Register(c);
  if (live_ && activeInHierarchy_) world_->Awaken(*this);
}

SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* current = this;
  // Each round takes one step off the front: "bg/bg2/Text" leaves "bg2/Text". Empty steps are
  // skipped, so an empty path returns this object itself; of children with the same name, the
  // first wins.
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (step.empty()) continue;
    const SceneObject* next = nullptr;
    for (const auto& child : current->children_) {
      if (child->name == step && !child->tornDown_) {
        next = child.get();
        break;
      }
    }
    if (next == nullptr) return nullptr;
    current = next;
  }
  return const_cast<SceneObject*>(current);
}

SceneObject& SceneObject::child(std::size_t index) const {
  if (index >= children_.size()) throw std::out_of_range("no child " + std::to_string(index) + " of " + name);
  return *children_[index];
}

std::string SceneObject::Path() const { return parent_ != nullptr ? parent_->Path() + "/" + name : name; }

SceneObject& SceneObject::CreateChild(std::string childName) {
  auto child = std::make_unique<SceneObject>(*world_, scene_, std::move(childName));
  SceneObject& ref = *child;
  ref.parent_ = this;
  ref.transform.root_ = false;
  // A new child is switched on itself, so its state in the hierarchy equals its parent's; with no
  // components yet, it has nothing to wake.
  ref.activeInHierarchy_ = activeInHierarchy_;
  ref.live_ = live_;
  children_.push_back(std::move(child));
  NoteTreeChange();
  return ref;
}

std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject& child) {
  const auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<SceneObject> owned = children_.erase(it);
  // Stamps the old parent and its ancestors, which the child cannot reach once parent_ is cleared.
  // Active flags are left as they were, for the caller to refresh.
  NoteTreeChange();
  owned->parent_ = nullptr;
  owned->transform.ParentChanged();
  return owned;
}

bool SceneObject::IsDescendantOf(const SceneObject& other) const {
  for (const SceneObject* p = parent_; p != nullptr; p = p->parent_) {
    if (p == &other) return true;
  }
  return false;
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
  // Moving under itself or a descendant would close a cycle cut off from the scene. IsDescendantOf
  // is false for the object itself, hence the separate test.
  if (newParent == parent_ || newParent == this || (newParent != nullptr && newParent->IsDescendantOf(*this))) return;
  // Read before detaching, while the old parents still count towards the world values.
  const Vec3 worldPos = transform.position();
  const Quat worldRot = transform.rotation();

  std::unique_ptr<SceneObject> owned;
  if (parent_ != nullptr) {
    owned = parent_->DetachChild(*this);
  } else {
    auto& roots = scene_->roots_;
    const auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& r) { return r.get() == this; });
    if (it == roots.end()) return;
    owned = std::move(*it);
    roots.erase(it);
  }

  if (newParent != nullptr) {
    parent_ = newParent;
    newParent->children_.push_back(std::move(owned));
  } else {
    scene_->roots_.push_back(std::move(owned));
  }
  // Stamps the new ancestors; DetachChild has already done the old ones.
  NoteTreeChange();
  transform.ParentChanged();
  if (worldPositionStays) {
    transform.SetPosition(worldPos);
    transform.SetRotation(worldRot);
  }
  // Comes last, so that components woken or disabled by the move find the object in its new place.
  RefreshActive(parent_ == nullptr || parent_->activeInHierarchy_);
}

void SceneObject::SendMessage(std::string_view message, std::string_view argument) {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyed_ || !c.messageHandlers_) continue;
    for (std::size_t h = 0; h < c.messageHandlers_->size(); ++h) {
      if ((*c.messageHandlers_)[h].first == message) {
        auto handler = (*c.messageHandlers_)[h].second;  // the handler may register more
        handler(argument);
      }
    }
  }
}

}  // namespace engine
