#include <gtest/gtest.h>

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
    e.Unsubscribe(second);                    // removed before its turn: skipped now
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

}  // namespace
