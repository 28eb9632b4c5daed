#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/Event.h"

namespace engine {
namespace {

TEST(EventTest, RaisesInSubscriptionOrderWithArguments) {
  Event<int> e;
  std::vector<int> calls;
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

TEST(EventTest, HandlersRemovedDuringARaiseAreNotCalled) {
  Event<> e;
  std::vector<int> calls;
  std::optional<Subscription> second;
  Subscription first = e.Subscribe([&] {
    calls.push_back(1);
    second.reset();  // removes a later handler while raising
  });
  second.emplace(e.Subscribe([&] { calls.push_back(2); }));
  Subscription third = e.Subscribe([&] { calls.push_back(3); });
  e.Raise();
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(EventTest, HandlerMayRemoveItselfAndAddOthersDuringARaise) {
  Event<> e;
  std::vector<int> calls;
  std::vector<Subscription> added;
  std::optional<Subscription> self;
  self.emplace(e.Subscribe([&] {
    calls.push_back(1);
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
  EXPECT_FALSE(s.Active());
  s.Unsubscribe();
}

TEST(EventTest, MovedSubscriptionKeepsTheHandler) {
  Event<> e;
  int calls = 0;
  Subscription a = e.Subscribe([&] { ++calls; });
  Subscription b = std::move(a);
  e.Raise();
  b = Subscription{};
  e.Raise();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
