#pragma once
// Life tracking shared by scene objects and components, and the weak handle
// `Ref<T>` that reads as empty once its target has been torn down.

#include <memory>
#include <type_traits>

namespace engine {

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { MarkTornDown(); }

  // False once the object has been torn down (destroyed, or its scene unloaded).
  [[nodiscard]] bool Alive() const { return alive_; }

 protected:
  void MarkTornDown() {
    alive_ = false;
    if (life_) *life_ = false;
  }

 private:
  template <class T>
  friend class Ref;
  // The flag that handles share, made when the first handle is: most pieces of a scene are
  // never referred to by one, and a flag of their own would be a heap block each.
  [[nodiscard]] const std::shared_ptr<bool>& Life() const {
    if (!life_) life_ = std::make_shared<bool>(alive_);
    return life_;
  }
  mutable std::shared_ptr<bool> life_;
  bool alive_ = true;
};

// A weak reference to a scene object or component. A destroyed instance counts as
// none: after teardown `Get()` returns nullptr and the handle converts to false.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}              // NOLINT(google-explicit-constructor)
  Ref(T* target) : target_(target) {  // NOLINT(google-explicit-constructor)
    if (target_ != nullptr) life_ = static_cast<const Object*>(target_)->Life();
  }
  Ref(T& target) : Ref(&target) {}  // NOLINT(google-explicit-constructor)
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT(google-explicit-constructor)

  [[nodiscard]] T* Get() const { return (life_ && *life_) ? target_ : nullptr; }
  [[nodiscard]] explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  void Reset() { *this = Ref{}; }

  // Two handles are equal when they name the same live target, or are both empty.
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T* target_ = nullptr;
  std::shared_ptr<bool> life_;
};

}  // namespace engine
