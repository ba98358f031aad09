#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

using namespace engine;

namespace {

Event<int> g_event;

class Listener : public Component {
 public:
  std::vector<int> got;
  void OnValue(int v) { got.push_back(v); }
};

TEST(EventTest, MemberSubscriptionsEndWithTheComponent) {
  Runtime rt;
  g_event.Clear();
  Listener* a = SceneObject::Create("a")->AddComponent<Listener>();
  Listener* b = SceneObject::Create("b")->AddComponent<Listener>();
  g_event.Subscribe(a, &Listener::OnValue);
  g_event.Subscribe(b, &Listener::OnValue);
  g_event.Invoke(1);
  SceneObject::DestroyImmediate(&a->sceneObject());
  g_event.Invoke(2);  // a is gone and must not be called
  EXPECT_EQ(b->got, (std::vector<int>{1, 2}));
  EXPECT_EQ(g_event.subscriberCount(), 1u);
  g_event.Unsubscribe(b, &Listener::OnValue);
  g_event.Invoke(3);
  EXPECT_EQ(b->got.size(), 2u);
}

TEST(EventTest, OrderAndChangesDuringInvocation) {
  Event<> e;
  std::vector<int> order;
  Subscription second;
  e.Subscribe([&] {
    order.push_back(1);
    e.Unsubscribe(second);                     // removed before its turn: skipped now
    e.Subscribe([&] { order.push_back(9); });  // added: first called next time
  });
  second = e.Subscribe([&] { order.push_back(2); });
  e.Subscribe([&] { order.push_back(3); });
  e.Invoke();
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  order.clear();
  e.Invoke();
  EXPECT_EQ(order, (std::vector<int>{1, 3, 9}));  // the second 9 joined during this call
}

TEST(EventTest, SameMemberTwiceIsCalledTwiceAndRemovedOneAtATime) {
  Runtime rt;
  Event<int> e;
  Listener* a = SceneObject::Create("a")->AddComponent<Listener>();
  e.Subscribe(a, &Listener::OnValue);
  e.Subscribe(a, &Listener::OnValue);
  e.Invoke(5);
  e.Unsubscribe(a, &Listener::OnValue);
  e.Invoke(6);
  EXPECT_EQ(a->got, (std::vector<int>{5, 5, 6}));
}

// Removals are found through the owner or the token and the list is compacted in batches: whatever
// the order of removals, the rest keep their order, nothing removed is called, and what a removed
// subscription captured is let go at once.
TEST(EventTest, ManyRemovalsInAnyOrderKeepTheRestInOrder) {
  Runtime rt;
  Event<int> e;
  constexpr int kCount = 40;
  std::vector<Listener*> listeners;
  std::vector<Subscription> tokens;
  std::vector<int> called;
  auto held = std::make_shared<int>(0);
  for (int i = 0; i < kCount; ++i) {
    listeners.push_back(SceneObject::Create("l" + std::to_string(i))->AddComponent<Listener>());
    e.Subscribe(listeners.back(), &Listener::OnValue);
    tokens.push_back(e.Subscribe([&called, held, i](int) { called.push_back(i); }));
  }
  EXPECT_EQ(held.use_count(), kCount + 1);
  std::vector<int> expected;
  for (int i = 0; i < kCount; ++i) {
    // Members off every third listener, front first; functions off every other one, back first.
    if (i % 3 == 0) e.Unsubscribe(listeners[static_cast<std::size_t>(i)], &Listener::OnValue);
    const int j = kCount - 1 - i;
    if (j % 2 == 0) e.Unsubscribe(tokens[static_cast<std::size_t>(j)]);
  }
  for (int i = 0; i < kCount; ++i) {
    if (i % 2 != 0) expected.push_back(i);
  }
  EXPECT_EQ(held.use_count(), static_cast<long>(expected.size()) + 1) << "removed captures are let go";
  e.Subscribe([&called](int) { called.push_back(-1); });
  expected.push_back(-1);
  e.Invoke(7);
  EXPECT_EQ(called, expected);
  for (int i = 0; i < kCount; ++i) {
    const std::vector<int> want = i % 3 == 0 ? std::vector<int>{} : std::vector<int>{7};
    EXPECT_EQ(listeners[static_cast<std::size_t>(i)]->got, want) << i;
  }
  EXPECT_EQ(e.subscriberCount(), static_cast<std::size_t>(kCount - (kCount + 2) / 3) + expected.size());

  // Everything of one owner, and a token removed twice (the second time does nothing).
  Listener* last = listeners[kCount - 2];  // 38: its member subscription was kept
  e.Subscribe(last, &Listener::OnValue);
  e.UnsubscribeAll(last);
  e.Unsubscribe(tokens[1]);
  e.Unsubscribe(tokens[1]);
  called.clear();
  e.Invoke(8);
  EXPECT_EQ(last->got, (std::vector<int>{7}));
  EXPECT_EQ(called.front(), 3);
}

}  // namespace
