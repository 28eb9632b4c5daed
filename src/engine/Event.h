#pragma once
// Multicast events. Handlers run in subscription order. `Subscribe` returns a
// `Subscription` that unsubscribes when destroyed, so a component holding its
// subscriptions as members can never be called after its teardown.
//
// A raise calls the handlers that were subscribed when it began, each once, in subscription
// order; it is re-entrant, and changes made by handlers count from the next raise:
// - a handler removed during a raise is still called by that raise if its turn has not come
//   yet, and by no later one. A notification is news of something that has already
//   happened: everybody who was listening when it happened hears it, the way multicast
//   delegates behave. (A game lost in the middle of its day step still shows that day on the
//   calendar, although the loss stops the calendar listening.)
// - a handler added during a raise is first called by the next raise (a nested raise that
//   begins after the addition counts as a next one).
// Teardown never happens inside a handler (the world defers it to the end of the frame), so
// a handler still called by the raise under way finds its component alive. Code that frees
// what a handler uses in the middle of a raise cannot count on removing the handler first.
//
// A subscription may carry a scope (a nonzero number of the caller's choosing); DropScope
// removes every handler of that scope at once, for handlers that must not outlive what
// they belong to even if somebody forgot to let go of them.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
class EventStateBase {
 public:
  virtual ~EventStateBase() = default;
  virtual void Remove(std::uint64_t id) = 0;
  [[nodiscard]] virtual bool Has(std::uint64_t id) const = 0;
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
  // True while its handler is subscribed to an event that still exists (not dropped with
  // its scope).
  [[nodiscard]] bool Active() const {
    if (id_ == 0) return false;
    const auto state = state_.lock();
    return state != nullptr && state->Has(id_);
  }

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

  [[nodiscard]] Subscription Subscribe(Handler handler, std::uint64_t scope = 0) {
    if (!state_) state_ = std::make_shared<State>();
    const std::uint64_t id = state_->nextId++;
    state_->handlers.push_back({id, scope, std::make_unique<Handler>(std::move(handler)), 0});
    return Subscription(state_, id);
  }

  void Raise(Args... args) {
    if (!state_) return;
    // Keep the state alive even if a handler destroys the object that owns this event.
    const std::shared_ptr<State> state = state_;
    const std::size_t count = state->handlers.size();
    const std::uint64_t serial = ++state->lastRaise;
    ++state->raising;
    for (std::size_t i = 0; i < count; ++i) {
      // A handler that subscribes more may move the entries; the handler itself stays put.
      const Entry& entry = state->handlers[i];
      if (entry.removedAt == 0 || entry.removedAt >= serial) {
        Handler& fn = *entry.fn;
        fn(args...);
      }
    }
    --state->raising;
    if (state->raising == 0) state->Compact();
  }

  // Removes every handler subscribed with `scope` (not 0), under the same rule as a removal.
  void DropScope(std::uint64_t scope) {
    if (scope == 0 || !state_) return;
    for (auto& h : state_->handlers) {
      if (h.scope == scope) state_->MarkRemoved(h);
    }
    if (state_->raising == 0) state_->Compact();
  }

  [[nodiscard]] bool HasSubscribers() const { return SubscriberCount() > 0; }
  [[nodiscard]] std::size_t SubscriberCount() const {
    if (!state_) return 0;
    std::size_t n = 0;
    for (const auto& h : state_->handlers) n += h.removedAt != 0 ? 0 : 1;
    return n;
  }

 private:
  struct Entry {
    std::uint64_t id;
    std::uint64_t scope;
    // On a block of its own: it runs while handlers it calls may subscribe more.
    std::unique_ptr<Handler> fn;
    // 0 while subscribed; once removed, the latest raise begun by then. Raises begun up to
    // that one still call it, later ones do not.
    std::uint64_t removedAt;
  };
  struct State final : detail::EventStateBase {
    std::vector<Entry> handlers;
    std::uint64_t nextId = 1;
    std::uint64_t lastRaise = 0;
    int raising = 0;
    bool dirty = false;

    void MarkRemoved(Entry& h) {
      if (h.removedAt != 0) return;
      // Outside every raise the entry is erased at once; the mark only has to be nonzero.
      h.removedAt = raising > 0 ? lastRaise : 1;
      dirty = true;
    }
    void Remove(std::uint64_t id) override {
      for (auto& h : handlers) {
        if (h.id == id) MarkRemoved(h);
      }
      if (raising == 0) Compact();
    }
    [[nodiscard]] bool Has(std::uint64_t id) const override {
      return std::any_of(handlers.begin(), handlers.end(),
                         [id](const Entry& e) { return e.id == id && e.removedAt == 0; });
    }
    void Compact() {
      if (!dirty) return;
      std::erase_if(handlers, [](const Entry& e) { return e.removedAt != 0; });
      dirty = false;
    }
  };
  // Made by the first subscription: most events of a scene never get one.
  std::shared_ptr<State> state_;
};

}  // namespace engine
