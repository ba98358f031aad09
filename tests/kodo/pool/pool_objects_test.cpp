#include "kodo/pool/pool_objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/store/log_capture.h"
#include "kodo/pool/pool_extension.h"

namespace {

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;
using KodoExtension::PoolExtension;
using KodoExtension::PoolObjects;
using KodoExtension::RecyclableObject;

class Coin : public RecyclableObject {
 public:
  int value = 1;
  int spawns = 0;
  int recycles = 0;
  bool parkedWhenRecycled = false;
  void OnSpawn() override {
    ++spawns;
    RecyclableObject::OnSpawn();
  }
  void OnRecycled() override {
    ++recycles;
    parkedWhenRecycled = IsInPool() && !sceneObject().activeSelf();
  }
  static void Reflect(engine::TypeBuilder<Coin>& t) {
    RecyclableObject::Reflect(t);
    t.Field("value", &Coin::value);
  }
};

class Gem : public RecyclableObject {};

float Near(Vector3 a, Vector3 b) { return Vector3::Distance(a, b); }

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::TypeRegistry::RegisterComponent<Coin>("TestCoin");
    engine::TypeRegistry::RegisterComponent<Gem>("TestGem");
  }

  // A template prototype: outside the scene, never runs hooks.
  Coin* MakeTemplate(const std::string& name, const std::string& poolName = "") {
    prototypes_.push_back(SceneObject::CreatePrototype(name));
    Coin* c = prototypes_.back()->AddComponent<Coin>();
    c->poolName = poolName;
    return c;
  }
  PoolObjects& pool() { return *PoolObjects::Ins(); }
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) rt.Frame(dt);
  }

  engine::Runtime rt;
  std::vector<std::unique_ptr<SceneObject>> prototypes_;
};

TEST_F(PoolTest, FreshCopyCarriesTheTemplatesPoolNameAndFields) {
  Coin* unnamed = MakeTemplate("Coin");
  unnamed->value = 7;
  unnamed->sceneObject().transform().SetLocalPosition({1, 2, 3});
  Coin* named = MakeTemplate("BigCoin", "coins");

  Coin* a = pool().Spawn(unnamed);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->sceneObject().name(), "Coin(Clone)");
  EXPECT_EQ(a->poolName, "Coin");  // pooled under the template's object name
  EXPECT_EQ(a->value, 7);
  EXPECT_EQ(a->spawns, 1);
  EXPECT_FALSE(a->IsInPool());
  EXPECT_TRUE(a->sceneObject().activeInHierarchy());
  EXPECT_EQ(a->sceneObject().parent(), nullptr);  // at the scene root, placement left alone
  EXPECT_EQ(a->transform().position(), (Vector3{1, 2, 3}));

  Coin* b = pool().Spawn(named);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->PoolName(), "coins");

  a->Recycle();
  b->Recycle();
  ASSERT_NE(pool().FindQueue("Coin"), nullptr);
  EXPECT_EQ(pool().FindQueue("Coin")->size(), 1u);
  EXPECT_EQ(pool().FindQueue("coins")->size(), 1u);
  EXPECT_EQ(pool().FindQueue("Coin(Clone)"), nullptr);
}

TEST_F(PoolTest, RecycleParksAndSpawnReusesInFirstInFirstOutOrder) {
  Coin* tmpl = MakeTemplate("Coin");
  Coin* a = pool().Spawn(tmpl);
  Coin* b = pool().Spawn(tmpl);
  a->transform().SetPosition({4, 5, 6});

  a->Recycle();
  EXPECT_TRUE(a->IsInPool());
  EXPECT_FALSE(a->sceneObject().activeSelf());
  EXPECT_EQ(a->sceneObject().parent(), &pool().sceneObject());
  EXPECT_LT(Near(a->transform().position(), {4, 5, 6}), 1e-5f);  // world placement kept
  EXPECT_EQ(a->recycles, 1);
  EXPECT_TRUE(a->parkedWhenRecycled);
  a->Recycle();  // already parked: ignored
  EXPECT_EQ(a->recycles, 1);
  EXPECT_EQ(pool().FindQueue("Coin")->size(), 1u);
  b->Recycle();

  EXPECT_EQ(pool().Spawn(tmpl), a);
  EXPECT_TRUE(a->sceneObject().activeSelf());
  EXPECT_FALSE(a->IsInPool());
  EXPECT_EQ(a->spawns, 2);
  EXPECT_EQ(a->sceneObject().parent(), &pool().sceneObject());  // a reused object stays where it was
  EXPECT_EQ(pool().Spawn(tmpl), b);
  Coin* c = pool().Spawn(tmpl);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
}

TEST_F(PoolTest, TemplatesWithOnePoolNameShareOneQueue) {
  Coin* gold = MakeTemplate("Gold", "coins");
  Coin* silver = MakeTemplate("Silver", "coins");
  Coin* g = pool().Spawn(gold);
  g->Recycle();
  EXPECT_EQ(pool().Spawn(silver), g);

  // A parked object of another class comes out all the same, but not as the asked-for type.
  prototypes_.push_back(SceneObject::CreatePrototype("Gem"));
  Gem* gemTemplate = prototypes_.back()->AddComponent<Gem>();
  gemTemplate->poolName = "coins";
  g->Recycle();
  EXPECT_EQ(pool().Spawn(gemTemplate), nullptr);
  EXPECT_FALSE(g->IsInPool());
  EXPECT_TRUE(g->sceneObject().activeSelf());
}

TEST_F(PoolTest, DestroyedParkedEntryIsDroppedAndOnlyOneEntryIsTried) {
  Coin* tmpl = MakeTemplate("Coin");
  Coin* a = pool().Spawn(tmpl);
  Coin* b = pool().Spawn(tmpl);
  a->Recycle();
  b->Recycle();
  SceneObject::Destroy(&a->sceneObject());

  // Still this frame (destruction pending) and after it: the dead entry yields a fresh copy.
  const engine::Ref<Coin> fresh = pool().Spawn(tmpl);
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh.Get(), b);
  rt.Frame(0.016f);
  EXPECT_TRUE(fresh);  // a live copy, not the object that was just torn down
  EXPECT_EQ(pool().Spawn(tmpl), b);
  EXPECT_EQ(pool().FindQueue("Coin")->size(), 0u);
}

TEST_F(PoolTest, AutoRecycleAfterTwoSecondsOfGameTime) {
  Coin* tmpl = MakeTemplate("Spark");
  tmpl->isAutoRecycle = true;
  tmpl->timeAutoRecycle = 2;

  Coin* s = pool().Spawn(tmpl);
  Frames(7, 0.25f);  // 1.75 s
  EXPECT_FALSE(s->IsInPool());
  rt.Frame(0.25f);  // 2.0 s
  EXPECT_TRUE(s->IsInPool());
  EXPECT_EQ(s->recycles, 1);

  // Game time, not real time: at half speed it takes twice the frames.
  engine::Time::SetTimeScale(0.5f);
  EXPECT_EQ(pool().Spawn(tmpl), s);
  Frames(15, 0.25f);
  EXPECT_FALSE(s->IsInPool());
  rt.Frame(0.25f);
  EXPECT_TRUE(s->IsInPool());
}

TEST_F(PoolTest, HandRecycleCancelsThePendingAutoRecycle) {
  Coin* tmpl = MakeTemplate("Spark");
  tmpl->isAutoRecycle = true;
  tmpl->timeAutoRecycle = 2;

  Coin* s = pool().Spawn(tmpl);
  Frames(4, 0.25f);  // 1 s
  s->Recycle();
  EXPECT_EQ(s->recycles, 1);
  Frames(8, 0.25f);  // past the first deadline
  EXPECT_EQ(s->recycles, 1);

  // Respawned: only the new countdown applies, 2 s from now.
  EXPECT_EQ(pool().Spawn(tmpl), s);
  Frames(7, 0.25f);
  EXPECT_FALSE(s->IsInPool());
  rt.Frame(0.25f);
  EXPECT_TRUE(s->IsInPool());
  EXPECT_EQ(s->recycles, 2);
}

TEST_F(PoolTest, PlacementOfTheSpawnForms) {
  Coin* tmpl = MakeTemplate("Coin");
  tmpl->sceneObject().transform().SetLocalPosition({1, 1, 1});
  tmpl->sceneObject().transform().SetLocalEulerAngles({0, 30, 0});
  SceneObject* parent = SceneObject::Create("parent");
  parent->transform().SetPosition({5, 0, 0});
  parent->transform().SetEulerAngles({0, 90, 0});

  Coin* under = pool().Spawn(tmpl, &parent->transform());
  EXPECT_EQ(under->sceneObject().parent(), parent);
  EXPECT_EQ(under->transform().localPosition(), Vector3::Zero());
  EXPECT_LT(Near(under->transform().localEulerAngles(), Vector3::Zero()), 1e-3f);
  EXPECT_LT(Near(under->transform().position(), {5, 0, 0}), 1e-5f);

  // No parent: a fresh copy stays at the root, a reused one under the registry; both zeroed.
  Coin* loose = pool().Spawn(tmpl, static_cast<engine::Transform*>(nullptr));
  EXPECT_EQ(loose->sceneObject().parent(), nullptr);
  EXPECT_EQ(loose->transform().localPosition(), Vector3::Zero());
  under->Recycle();
  pool().sceneObject().transform().SetPosition({0, 10, 0});
  Coin* reused = pool().Spawn(tmpl, static_cast<engine::Transform*>(nullptr));
  ASSERT_EQ(reused, under);
  EXPECT_EQ(reused->sceneObject().parent(), &pool().sceneObject());
  EXPECT_LT(Near(reused->transform().position(), {0, 10, 0}), 1e-5f);
  EXPECT_LT(Near(reused->transform().localEulerAngles(), Vector3::Zero()), 1e-3f);

  Coin* at = pool().Spawn(tmpl, Vector3{7, 8, 9});
  EXPECT_LT(Near(at->transform().position(), {7, 8, 9}), 1e-5f);

  const Quaternion turn = Quaternion::Euler({0, 45, 0});
  Coin* turned = pool().Spawn(tmpl, Vector3{-1, 0, 2}, turn);
  EXPECT_LT(Near(turned->transform().position(), {-1, 0, 2}), 1e-5f);
  EXPECT_LT(Near(turned->transform().forward(), turn * Vector3::Forward()), 1e-5f);
}

TEST_F(PoolTest, BadInputIsLoggedNotFatal) {
  testing_support::LogCapture log;
  EXPECT_EQ(pool().Spawn(static_cast<const Coin*>(nullptr)), nullptr);
  EXPECT_TRUE(log.HasError({"template is null"}));

  // Recycling the template itself would move it out of its owner.
  Coin* tmpl = MakeTemplate("Coin");
  tmpl->Recycle();
  EXPECT_FALSE(tmpl->IsInPool());
  EXPECT_EQ(tmpl->recycles, 0);
  EXPECT_TRUE(log.HasError({"Coin", "is a template"}));

  // A class the type registry does not know cannot be copied.
  class Unregistered : public RecyclableObject {};
  auto proto = SceneObject::CreatePrototype("Ghost");
  Unregistered* ghost = proto->AddComponent<Unregistered>();
  EXPECT_EQ(pool().Spawn(ghost), nullptr);
  EXPECT_TRUE(log.HasError({"Ghost", "cannot copy"}));
}

TEST_F(PoolTest, RecyleListRecyclesInOrderAndEmptiesTheList) {
  Coin* tmpl = MakeTemplate("Coin");
  std::vector<Coin*> empty;
  PoolExtension::Recyle(empty);
  EXPECT_TRUE(empty.empty());

  Coin* a = pool().Spawn(tmpl);
  Coin* b = pool().Spawn(tmpl);
  std::vector<Coin*> live{b, a, nullptr};
  PoolExtension::Recyle(live);
  EXPECT_TRUE(live.empty());
  EXPECT_TRUE(a->IsInPool());
  EXPECT_TRUE(b->IsInPool());

  // Already parked: only the list is cleared.
  std::vector<engine::Ref<Coin>> parked{a, b};
  PoolExtension::Recyle(parked);
  EXPECT_TRUE(parked.empty());
  EXPECT_EQ(a->recycles, 1);
  EXPECT_EQ(b->recycles, 1);
  EXPECT_EQ(pool().FindQueue("Coin")->size(), 2u);

  EXPECT_EQ(pool().Spawn(tmpl), b);  // list order is queue order
  EXPECT_EQ(pool().Spawn(tmpl), a);
}

}  // namespace

namespace {

// The queue is a ring that grows: first in, first out across its wrap and its growth.
TEST_F(PoolTest, ReuseStaysFirstInFirstOutOverManyTurns) {
  Coin* tmpl = MakeTemplate("Coin");
  std::vector<Coin*> live;
  for (int i = 0; i < 5; ++i) live.push_back(pool().Spawn(tmpl));
  std::vector<Coin*> parked;  // the order the pool must give them back in
  std::size_t most = 0;
  for (int turn = 0; turn < 40; ++turn) {
    // Park two, take one back: the queue wraps, then grows past its first size.
    for (int k = 0; k < 2 && !live.empty(); ++k) {
      live.front()->Recycle();
      parked.push_back(live.front());
      live.erase(live.begin());
    }
    // Early on, many at once: the parked ones first, in order, then fresh copies. Later the queue
    // only fills, past the ring's first size.
    if (turn % 3 == 2 && turn < 12) {
      for (int k = 0; k < 9; ++k) {
        Coin* c = pool().Spawn(tmpl);
        if (!parked.empty()) {
          ASSERT_EQ(c, parked.front()) << "turn " << turn;
          parked.erase(parked.begin());
        }
        live.push_back(c);
      }
    }
    if (!parked.empty()) {
      Coin* back = pool().Spawn(tmpl);
      ASSERT_EQ(back, parked.front()) << "turn " << turn;
      parked.erase(parked.begin());
      live.push_back(back);
    }
    ASSERT_EQ(pool().FindQueue("Coin")->size(), parked.size());
    most = std::max(most, parked.size());
  }
  EXPECT_GT(most, 8u) << "the ring grew";
}

TEST_F(PoolTest, PreparedCopiesWaitParkedAndAreSpawnedFirst) {
  Coin* tmpl = MakeTemplate("Coin");
  tmpl->value = 3;
  EXPECT_EQ(pool().Prepare(tmpl, 3), 3);
  EXPECT_EQ(pool().Prepare(tmpl, 3), 0) << "enough wait already";
  const PoolObjects::Queue* queue = pool().FindQueue("Coin");
  ASSERT_NE(queue, nullptr);
  ASSERT_EQ(queue->size(), 3u);
  Coin* first = dynamic_cast<Coin*>(queue->front().Get());
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsInPool());
  EXPECT_FALSE(first->sceneObject().activeSelf());
  EXPECT_EQ(first->spawns, 0);
  EXPECT_EQ(first->recycles, 0) << "parked, not recycled";
  EXPECT_EQ(first->poolName, "Coin");

  Coin* spawned = pool().Spawn(tmpl);
  EXPECT_EQ(spawned, first);
  EXPECT_EQ(spawned->value, 3);
  EXPECT_EQ(spawned->spawns, 1);
  EXPECT_EQ(queue->size(), 2u);
  EXPECT_EQ(pool().Prepare(tmpl, 4, 1), 1) << "at most `most` a call";
  EXPECT_EQ(queue->size(), 3u);

  testing_support::LogCapture log;
  EXPECT_EQ(pool().Prepare(nullptr, 2), 0);
  EXPECT_TRUE(log.HasError({"PoolObjects.Prepare: the template is null"}));
}

TEST_F(PoolTest, PreparingInTurnMakesAFewCopiesEachFrame) {
  Coin* coin = MakeTemplate("Coin");
  Coin* gem = MakeTemplate("Gem");
  pool().PrepareInTurn(
      {{[coin] { return coin; }, 3}, {[gem] { return gem; }, 2}, {[] { return nullptr; }, 4}});
  // Two steps a frame, round by round: each template looked up (a step) and its first copy, then the
  // second copies, then the last coin; a template that is not there is skipped after its lookup.
  auto parked = [&](const char* name) -> std::size_t {
    const PoolObjects::Queue* q = pool().FindQueue(name);
    return q ? q->size() : 0;
  };
  std::vector<std::size_t> made;
  for (int frame = 0; frame < 4; ++frame) {
    made.push_back(parked("Coin") + parked("Gem"));
    rt.Frame(1.0f / 60);
  }
  EXPECT_EQ(made, (std::vector<std::size_t>{1, 2, 3, 5}));
  EXPECT_EQ(parked("Coin"), 3u);
  EXPECT_EQ(parked("Gem"), 2u);
}

}  // namespace
