#pragma once
// The children or the components of a scene object: a list of owned pieces that holds one
// piece in place and more on the heap. Most objects of a scene have one component and no
// child or one, and a full office is a few hundred thousand objects; a vector would be a
// heap block for each of those lists and a third bigger.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace engine {

template <class T>
class OwnedList {
 public:
  using Owned = std::unique_ptr<T>;

  OwnedList() {}  // NOLINT(modernize-use-equals-default): the union needs one
  OwnedList(const OwnedList&) = delete;
  OwnedList& operator=(const OwnedList&) = delete;
  ~OwnedList() {
    clear();
    if (capacity_ > 1) ::operator delete(heap_);
  }

  [[nodiscard]] std::size_t size() const { return size_; }
  [[nodiscard]] bool empty() const { return size_ == 0; }
  [[nodiscard]] Owned* begin() { return capacity_ > 1 ? heap_ : &one_; }
  [[nodiscard]] Owned* end() { return begin() + size_; }
  [[nodiscard]] const Owned* begin() const { return capacity_ > 1 ? heap_ : &one_; }
  [[nodiscard]] const Owned* end() const { return begin() + size_; }
  [[nodiscard]] Owned& operator[](std::size_t i) { return begin()[i]; }
  [[nodiscard]] const Owned& operator[](std::size_t i) const { return begin()[i]; }

  void push_back(Owned piece) {
    if (size_ == capacity_) Grow();
    new (begin() + size_) Owned(std::move(piece));
    ++size_;
  }

  // Takes the piece at `at` out of the list; the pieces after it move up one place.
  Owned erase(Owned* at) {
    Owned taken = std::move(*at);
    Owned* last = end() - 1;
    for (Owned* p = at; p != last; ++p) *p = std::move(p[1]);
    last->~Owned();
    --size_;
    return taken;
  }

  // Destroys the pieces `drop` is true of, keeping the order of the others.
  template <class Pred>
  void EraseIf(Pred drop) {
    Owned* const kept = std::remove_if(begin(), end(), drop);
    for (Owned* p = kept; p != end(); ++p) p->~Owned();
    size_ = static_cast<std::uint32_t>(kept - begin());
  }

  void clear() {
    for (Owned* p = begin(); p != end(); ++p) p->~Owned();
    size_ = 0;
  }

 private:
  void Grow() {
    const std::uint32_t grown = capacity_ == 0 ? 1 : capacity_ * 2;
    if (grown == 1) {
      capacity_ = 1;
      return;
    }
    auto* moved = static_cast<Owned*>(::operator new(sizeof(Owned) * grown));
    Owned* from = begin();
    for (std::uint32_t i = 0; i < size_; ++i) {
      new (moved + i) Owned(std::move(from[i]));
      from[i].~Owned();
    }
    if (capacity_ > 1) ::operator delete(heap_);
    heap_ = moved;
    capacity_ = grown;
  }

  union {
    Owned one_;  // while the capacity is one or none
    Owned* heap_;
  };
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
};

}  // namespace engine
