/*
 * Checks how an Event calls its handlers and how long a Subscription keeps one attached, above all
 * when handlers come and go while a raise is running. Subscribe returns a Subscription that
 * detaches its handler when destroyed, so the tests hold on to each one for as long as they need
 * calls. A handler can also carry a scope number, and DropScope detaches the handlers of that
 * scope together.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "engine/Event.h"

namespace engine {
namespace {

TEST(EventTest, RaisesInSubscriptionOrderWithArguments) {
  Event<int> e;
  std::vector<int> calls;
  // The last digit names the handler and the rest is the argument, so 31 before 32 proves both the
  // order and the value passed.
  Subscription a = e.Subscribe([&](int v) { calls.push_back(v * 10 + 1); });
  Subscription b = e.Subscribe([&](int v) { calls.push_back(v * 10 + 2); });
  e.Raise(3);
  EXPECT_EQ(calls, (std::vector<int>{31, 32}));
}

TEST(EventTest, RaisingWithoutSubscribersDoesNothing) {
  Event<> e;
  EXPECT_FALSE(e.HasSubscribers());
  e.Raise();
}

TEST(EventTest, DestroyedSubscriptionUnsubscribes) {
  Event<> e;
  int calls = 0;
  {
    Subscription s = e.Subscribe([&] { ++calls; });
    e.Raise();
  }
  e.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(e.HasSubscribers());
}

// Three handlers that log their number; the first raise lets handler `actor` do `act`.
struct RemovalCase {
  const char* name;
  int actor;
  std::function<void(Event<int>&, std::vector<std::optional<Subscription>>&)> act;
  // For the nested case: handler 1 logs 1, removes handler 3 and raises again, which logs 1 and 2;
  // the outer raise then goes on with 2 and 3, giving 1, 1, 2, 2, 3.
  std::vector<int> during;  // calls of the raise in which `act` happens
  std::vector<int> after;   // calls of the next raise
};

TEST(EventTest, AHandlerRemovedDuringARaiseIsCalledByThatRaiseOnly) {
  const RemovalCase cases[] = {
      {"a later handler removed", 1, [](Event<int>&, auto& subs) { subs[2].reset(); }, {1, 2, 3}, {1, 2}},
      {"an earlier handler removed", 2, [](Event<int>&, auto& subs) { subs[0]->Unsubscribe(); }, {1, 2, 3}, {2, 3}},
      {"a handler removing itself", 2, [](Event<int>&, auto& subs) { subs[1].reset(); }, {1, 2, 3}, {1, 3}},
      // The nested raise begins after the removal: it is a next raise and skips handler 3.
      {"a later handler removed, then a nested raise",
       1,
       [](Event<int>& e, auto& subs) {
         subs[2].reset();
         e.Raise(1);
       },
       {1, 1, 2, 2, 3},
       {1, 2}},
      {"a scope dropped", 1, [](Event<int>& e, auto&) { e.DropScope(7); }, {1, 2, 3}, {1, 3}},
  };
  for (const RemovalCase& c : cases) {
    SCOPED_TRACE(c.name);
    Event<int> e;
    std::vector<int> calls;
    std::vector<std::optional<Subscription>> subs(3);
    for (int n = 1; n <= 3; ++n) {
      subs[static_cast<std::size_t>(n - 1)].emplace(e.Subscribe(
          [&, n](int raise) {
            calls.push_back(n);
            // Only a raise with 0 acts. The nested raise passes 1, so handler 1 just logs there
            // instead of raising again without end.
            if (raise == 0 && n == c.actor) c.act(e, subs);
          },
          n == 2 ? 7 : 0));
    }
    e.Raise(0);
    EXPECT_EQ(calls, c.during);
    calls.clear();
    e.Raise(1);
    EXPECT_EQ(calls, c.after);
  }
}

TEST(EventTest, ADroppedScopeLeavesItsSubscriptionsInactive) {
  Event<> e;
  int calls = 0;
  Subscription scoped = e.Subscribe([&] { ++calls; }, 3);
  Subscription other = e.Subscribe([&] { ++calls; }, 4);
  e.DropScope(3);
  e.DropScope(0);  // no scope: nothing
  EXPECT_FALSE(scoped.Active());
  EXPECT_TRUE(other.Active());
  e.Raise();
  EXPECT_EQ(calls, 1);
  // The count below stays at 1, so this late call must not take away the other handler.
  scoped.Unsubscribe();  // harmless after the drop
  EXPECT_EQ(e.SubscriberCount(), 1u);
}

TEST(EventTest, HandlerMayRemoveItselfAndAddOthersDuringARaise) {
  Event<> e;
  std::vector<int> calls;
  std::vector<Subscription> added;
  std::optional<Subscription> self;
  self.emplace(e.Subscribe([&] {
    calls.push_back(1);
    // Each Subscription is stored because a discarded one would detach its handler at once. The
    // lambda still reads its captures after 50 additions, so the event must keep the running
    // handler intact meanwhile.
    for (int i = 0; i < 50; ++i) added.push_back(e.Subscribe([&] { calls.push_back(2); }));
    self.reset();
  }));
  e.Raise();
  EXPECT_EQ(calls, std::vector<int>{1}) << "handlers added during a raise wait for the next one";
  calls.clear();
  e.Raise();
  EXPECT_EQ(calls.size(), 50u);
}

TEST(EventTest, SubscriptionOutlivingItsEventIsHarmless) {
  Subscription s;
  {
    Event<> e;
    s = e.Subscribe([] {});
    EXPECT_TRUE(s.Active());
  }
  // The Subscription notices that its event is gone, which is why Unsubscribe can still be called
  // on it.
  EXPECT_FALSE(s.Active());
  s.Unsubscribe();
}

TEST(EventTest, MovedSubscriptionKeepsTheHandler) {
  Event<> e;
  int calls = 0;
  Subscription a = e.Subscribe([&] { ++calls; });
  Subscription b = std::move(a);
  e.Raise();
  // Assigning an empty Subscription releases the handler b held, so the second raise adds no call,
  // even though the moved-from a still exists.
  b = Subscription{};
  e.Raise();
  EXPECT_EQ(calls, 1);
}

TEST(EventTest, AMovedEventKeepsItsHandlersAndTheOldOneTakesNewOnes) {
  Event<> first;
  std::vector<int> calls;
  first.DropScope(5);  // nothing subscribed yet
  Subscription a = first.Subscribe([&] { calls.push_back(1); }, 5);
  Event<> second = std::move(first);
  Subscription b = first.Subscribe([&] { calls.push_back(2); });  // NOLINT(bugprone-use-after-move)
  second.Raise();
  first.Raise();
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  // Dropping the scope on the new event ends a, which was made on the old one: the subscription
  // followed its handler across the move, while b stays with first.
  second.DropScope(5);
  EXPECT_FALSE(a.Active());
  EXPECT_EQ(second.SubscriberCount(), 0u);
  EXPECT_EQ(first.SubscriberCount(), 1u);
}

}  // namespace
}  // namespace engine
