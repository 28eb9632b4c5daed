#pragma once
// Multicast events. Handlers run in subscription order. `Subscribe` returns a
// `Subscription` that unsubscribes when destroyed, so a component holding its
// subscriptions as members can never be called after its teardown.
//
// Raising is re-entrant and safe against changes made by handlers:
// - a handler removed during a raise is not called afterwards (also not later in that raise);
// - a handler added during a raise is first called by the next raise.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

namespace detail {
class EventStateBase {
 public:
  virtual ~EventStateBase() = default;
  virtual void Remove(std::uint64_t id) = 0;
};
}  // namespace detail

class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<detail::EventStateBase> state, std::uint64_t id) : state_(std::move(state)), id_(id) {}
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  Subscription(Subscription&& other) noexcept : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Unsubscribe();
      state_ = std::move(other.state_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  ~Subscription() { Unsubscribe(); }

  void Unsubscribe() {
    if (id_ == 0) return;
    if (auto state = state_.lock()) state->Remove(id_);
    state_.reset();
    id_ = 0;
  }
  // True while subscribed to an event that still exists.
  [[nodiscard]] bool Active() const { return id_ != 0 && !state_.expired(); }

 private:
  std::weak_ptr<detail::EventStateBase> state_;
  std::uint64_t id_ = 0;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  // Copying would share one handler list between two events; moving hands it over.
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  [[nodiscard]] Subscription Subscribe(Handler handler) {
    const std::uint64_t id = state_->nextId++;
    state_->handlers.push_back({id, std::move(handler), false});
    return Subscription(state_, id);
  }

  void Raise(Args... args) {
    // Keep the state alive even if a handler destroys the object that owns this event.
    const std::shared_ptr<State> state = state_;
    const std::size_t count = state->handlers.size();
    ++state->raising;
    for (std::size_t i = 0; i < count; ++i) {
      // A deque keeps references stable while handlers subscribe more handlers.
      auto& entry = state->handlers[i];
      if (!entry.removed) entry.fn(args...);
    }
    --state->raising;
    if (state->raising == 0) state->Compact();
  }

  [[nodiscard]] bool HasSubscribers() const { return SubscriberCount() > 0; }
  [[nodiscard]] std::size_t SubscriberCount() const {
    std::size_t n = 0;
    for (const auto& h : state_->handlers) n += h.removed ? 0 : 1;
    return n;
  }

 private:
  struct Entry {
    std::uint64_t id;
    Handler fn;
    bool removed;
  };
  struct State final : detail::EventStateBase {
    std::deque<Entry> handlers;
    std::uint64_t nextId = 1;
    int raising = 0;
    bool dirty = false;

    void Remove(std::uint64_t id) override {
      for (auto& h : handlers) {
        if (h.id == id && !h.removed) {
          h.removed = true;
          dirty = true;
        }
      }
      if (raising == 0) Compact();
    }
    void Compact() {
      if (!dirty) return;
      std::erase_if(handlers, [](const Entry& e) { return e.removed; });
      dirty = false;
    }
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
