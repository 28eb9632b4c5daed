#pragma once
// Life tracking shared by scene objects and components, and the weak handle
// `Ref<T>` that reads as empty once its target has been torn down.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {

// The life flags of the objects that handles refer to, in one table for the process: a
// flag is a word whose top bit says the object lives and whose other bits count its holders
// (the object itself while it lives, and every handle). A slot whose count falls to zero
// is handed out again. Slot 0 is never handed out: it stands for "no flag". Scene objects,
// their components and their handles live on the main thread, and so does the table.
class LifeTable {
 public:
  [[nodiscard]] static bool Alive(std::uint32_t slot) { return (words_[slot] & kAlive) != 0; }
  // A new flag, held once.
  [[nodiscard]] static std::uint32_t Make(bool alive);
  static void Hold(std::uint32_t slot) { ++words_[slot]; }
  static void Release(std::uint32_t slot) {
    if ((--words_[slot] & ~kAlive) == 0) Free(slot);
  }
  static void Kill(std::uint32_t slot) { words_[slot] &= ~kAlive; }

  // Flags handed out and not yet free again.
  [[nodiscard]] static std::size_t InUse() { return inUse_; }

 private:
  static constexpr std::uint32_t kAlive = 0x80000000u;
  static void Free(std::uint32_t slot);

  // A free slot holds the next free one (0 ends the chain).
  inline static std::uint32_t* words_ = nullptr;
  inline static std::uint32_t capacity_ = 0;
  inline static std::uint32_t used_ = 1;  // slots ever handed out, slot 0 included
  inline static std::uint32_t firstFree_ = 0;
  inline static std::size_t inUse_ = 0;
};

}  // namespace detail

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() {
    MarkTornDown();
    if (life_ != 0) detail::LifeTable::Release(life_);
  }

  // False once the object has been torn down (destroyed, or its scene unloaded).
  [[nodiscard]] bool Alive() const { return alive_; }

 protected:
  void MarkTornDown() {
    alive_ = false;
    if (life_ != 0) detail::LifeTable::Kill(life_);
  }

 private:
  template <class T>
  friend class Ref;
  // The flag that handles share, made when the first handle is: most pieces of a scene are
  // never referred to by one.
  [[nodiscard]] std::uint32_t Life() const {
    if (life_ == 0) life_ = detail::LifeTable::Make(alive_);
    return life_;
  }
  mutable std::uint32_t life_ = 0;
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
    if (target_ != nullptr) {
      life_ = static_cast<const Object*>(target_)->Life();
      detail::LifeTable::Hold(life_);
    }
  }
  Ref(T& target) : Ref(&target) {}  // NOLINT(google-explicit-constructor)
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT(google-explicit-constructor)
  Ref(const Ref& other) : target_(other.target_), life_(other.life_) {
    if (life_ != 0) detail::LifeTable::Hold(life_);
  }
  Ref(Ref&& other) noexcept : target_(std::exchange(other.target_, nullptr)), life_(std::exchange(other.life_, 0)) {}
  Ref& operator=(const Ref& other) {
    // Read first: `other` may be this handle.
    T* const target = other.target_;
    const std::uint32_t life = other.life_;
    if (life != 0) detail::LifeTable::Hold(life);
    Drop();
    target_ = target;
    life_ = life;
    return *this;
  }
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      Drop();
      target_ = std::exchange(other.target_, nullptr);
      life_ = std::exchange(other.life_, 0);
    }
    return *this;
  }
  ~Ref() { Drop(); }

  [[nodiscard]] T* Get() const { return (life_ != 0 && detail::LifeTable::Alive(life_)) ? target_ : nullptr; }
  [[nodiscard]] explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  void Reset() { *this = Ref{}; }

  // Two handles are equal when they name the same live target, or are both empty.
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  void Drop() {
    if (life_ != 0) detail::LifeTable::Release(life_);
    life_ = 0;
    target_ = nullptr;
  }

  T* target_ = nullptr;
  std::uint32_t life_ = 0;
};

}  // namespace engine
