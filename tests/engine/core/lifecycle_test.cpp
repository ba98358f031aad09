/*
 * Checks the order in which components get their creation, enable, tick and teardown hooks:
 * recorders append a name for each hook to one shared list, which is compared after frames are run
 * by hand. The list is emptied before each recorder test and again where a test wants to leave out
 * the calls of its own preparation. Later tests look at who is ticked, and in what order, when
 * components are switched off and on, even from inside a tick. The last one checks that a search
 * by type made in a creation hook sees objects added in the same batch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/scene_query.h"
#include "engine/core/transform.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

class Recorder : public Component {
 public:
  std::string tag = "r";
  void OnCreate() override { g_calls.push_back(tag + ".create"); }
  void OnEnable() override { g_calls.push_back(tag + ".enable"); }
  void OnFirstFrame() override { g_calls.push_back(tag + ".first"); }
  void PhysicsTick() override { g_calls.push_back(tag + ".physics"); }
  void FrameTick() override { g_calls.push_back(tag + ".frame"); }
  void LateTick() override { g_calls.push_back(tag + ".late"); }
  void OnDisable() override { g_calls.push_back(tag + ".disable"); }
  void OnDestroy() override { g_calls.push_back(tag + ".destroy"); }
};

class Quiet : public Component {};

// On an active object the creation hooks run inside AddComponent, before the tag is set, so they
// are recorded as "r.create" and "r.enable"; on an inactive one they run later, under the given
// tag.
Recorder* AddRecorder(SceneObject* o, const std::string& tag) {
  auto* r = o->AddComponent<Recorder>();
  r->tag = tag;
  return r;
}

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  Runtime rt;
};

// The mask comes from the type alone, by which of the tick methods it overrides; Quiet overrides
// none.
TEST_F(LifecycleTest, TickMaskFollowsOverrides) {
  EXPECT_EQ(TickMaskOf<Recorder>(), kTickFrame | kTickLate | kTickPhysics);
  EXPECT_EQ(TickMaskOf<Quiet>(), kTickNone);
}

TEST_F(LifecycleTest, OrderOfHooksOverTwoFrames) {
  SceneObject* o = SceneObject::Create("a");
  o->AddComponent<Recorder>();  // created with tag "r", before the tag is set
  g_calls.clear();
  // With the step as long as a frame, one physics tick falls in each frame. The first-frame hook
  // comes ahead of it and isn't repeated.
  Time::SetFixedDeltaTime(1.0f / 60.0f);
  rt.Frame(1.0f / 60.0f);
  rt.Frame(1.0f / 60.0f);
  const std::vector<std::string> expected{"r.first",   "r.physics", "r.frame", "r.late",
                                          "r.physics", "r.frame",   "r.late"};
  EXPECT_EQ(g_calls, expected);
}

TEST_F(LifecycleTest, DeactivationCascadesAndReactivationDoesNotRecreate) {
  SceneObject* parent = SceneObject::Create("p");
  SceneObject* child = SceneObject::Create("c", parent);
  AddRecorder(child, "c");
  rt.Frame(0.01f);
  g_calls.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  rt.Frame(0.01f);
  parent->SetActive(true);
  rt.Frame(0.01f);
  // The frame run while the parent was inactive adds nothing, and neither the creation hook nor
  // the first-frame hook comes again.
  const std::vector<std::string> expected{"c.disable", "c.enable", "c.frame", "c.late"};
  EXPECT_EQ(g_calls, expected);
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnFirstActivation) {
  SceneObject* o = SceneObject::Create("o");
  o->SetActive(false);
  AddRecorder(o, "x");
  EXPECT_TRUE(g_calls.empty());
  o->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"x.create", "x.enable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrame) {
  SceneObject* o = SceneObject::Create("o");
  Ref<SceneObject> ref(o);
  class Killer : public Component {
   public:
    void FrameTick() override { SceneObject::Destroy(&sceneObject()); }
  };
  // Added before the recorder, so the request is made before the recorder's own frame tick, which
  // still has to come.
  o->AddComponent<Killer>();
  AddRecorder(o, "k");
  rt.Frame(0.01f);
  EXPECT_FALSE(ref);
  // The recorder still ticked in the frame of the request, then was torn down.
  const std::vector<std::string> tail(g_calls.end() - 4, g_calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"k.frame", "k.late", "k.disable", "k.destroy"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoTicksAndNoFirstFrameUntilEnabled) {
  SceneObject* o = SceneObject::Create("o");
  Recorder* r = AddRecorder(o, "d");
  r->SetEnabled(false);
  g_calls.clear();
  rt.Frame(0.01f);
  EXPECT_TRUE(g_calls.empty());
  r->SetEnabled(true);
  rt.Frame(0.01f);
  EXPECT_EQ(g_calls.front(), "d.enable");
  EXPECT_EQ(g_calls[1], "d.first");
}

TEST_F(LifecycleTest, TimeScaleZeroStopsPhysicsAndGameTimeButNotRealTime) {
  SceneObject* o = SceneObject::Create("o");
  AddRecorder(o, "t");
  Time::SetTimeScale(0);
  g_calls.clear();
  const double game = Time::time();
  for (int i = 0; i < 10; ++i) rt.Frame(0.05f);
  EXPECT_EQ(Time::time(), game);
  // Ten frames of 0.05 s, counted in full whatever the scale.
  EXPECT_NEAR(Time::unscaledTime(), 0.5, 1e-6);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "t.physics"), 0);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "t.frame"), 10);
}

TEST_F(LifecycleTest, ComponentsAddedDuringTicksStartNextFrame) {
  class Spawner : public Component {
   public:
    void FrameTick() override {
      // Creation and enabling happen inside this tick, but the first-frame hook waits for the next
      // frame, and not even a late tick follows in this one.
      if (!done) AddRecorder(SceneObject::Create("late"), "n");
      done = true;
    }
    bool done = false;
  };
  SceneObject::Create("s")->AddComponent<Spawner>();
  rt.Frame(0.01f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.create", "r.enable"}));
  rt.Frame(0.01f);
  EXPECT_EQ(g_calls[2], "n.first");
}

// Frame ticks of one frame, in order.
std::vector<std::string> FrameTicks(Runtime& rt) {
  // Drops whatever was recorded before, then cuts the six characters of ".frame" below, so
  // "a.frame" gives "a".
  g_calls.clear();
  rt.Frame(0.01f);
  std::vector<std::string> out;
  for (const std::string& c : g_calls) {
    if (c.ends_with(".frame")) out.push_back(c.substr(0, c.size() - 6));
  }
  return out;
}

TEST_F(LifecycleTest, ComponentNotTickingGetsNoTicksAndComesBackInItsPlace) {
  SceneObject* o = SceneObject::Create("o");
  AddRecorder(o, "a");
  Recorder* b = AddRecorder(o, "b");
  AddRecorder(o, "c");
  rt.Frame(0.01f);
  // Takes the component out of the frame, late and physics counts without disabling it; its place
  // between a and c is kept.
  b->SetTicking(false);
  g_calls.clear();
  rt.Frame(0.01f);
  EXPECT_EQ(std::count_if(g_calls.begin(), g_calls.end(), [](const std::string& c) { return c[0] == 'b'; }),
            0);
  EXPECT_EQ(rt.scene().frameTickCount(), 2u);
  EXPECT_EQ(rt.scene().lateTickCount(), 2u);
  EXPECT_EQ(rt.scene().physicsTickCount(), 2u);
  b->SetTicking(true);
  EXPECT_EQ(FrameTicks(rt), (std::vector<std::string>{"a", "b", "c"}));

  // Kept through disabling; enabled again it takes the place of a newly enabled component.
  b->SetTicking(false);
  // Disabling gives up the place, while the ticking switch stays off: once turned on again, b
  // stands behind c but ahead of d, which is added later.
  b->SetEnabled(false);
  b->SetEnabled(true);
  EXPECT_EQ(FrameTicks(rt), (std::vector<std::string>{"a", "c"}));
  Recorder* d = AddRecorder(o, "d");
  rt.Frame(0.01f);  // d's first frame
  b->SetTicking(true);
  EXPECT_EQ(FrameTicks(rt), (std::vector<std::string>{"a", "c", "b", "d"}));
  d->SetTicking(false);
  // Off before its first frame: it never ticks, and starts in its place when turned on.
  Recorder* e = AddRecorder(o, "e");
  e->SetTicking(false);
  EXPECT_EQ(FrameTicks(rt), (std::vector<std::string>{"a", "c", "b"}));
  d->SetTicking(true);
  e->SetTicking(true);
  EXPECT_EQ(FrameTicks(rt), (std::vector<std::string>{"a", "c", "b", "d", "e"}));
}

TEST_F(LifecycleTest, TickingTurnedOnDuringAWalkKeepsItsPlaceInIt) {
  // Sits between r and s in tick order, so when it switches one of them, the walk has already
  // passed r and has yet to reach s.
  class Switcher : public Component {
   public:
    Recorder* other = nullptr;
    bool on = true;
    void FrameTick() override {
      g_calls.push_back("w.frame");
      other->SetTicking(on);
    }
  };
  SceneObject* o = SceneObject::Create("o");
  Recorder* r = AddRecorder(o, "r");
  auto* w = o->AddComponent<Switcher>();
  w->other = r;
  Recorder* s = AddRecorder(o, "s");
  rt.Frame(0.01f);
  r->SetTicking(false);
  // Turned on after its place went by: from the next walk on.
  EXPECT_EQ(FrameTicks(rt), (std::vector<std::string>{"w", "s"}));
  EXPECT_EQ(FrameTicks(rt), (std::vector<std::string>{"r", "w", "s"}));
  // Turned off ahead of the walk: skipped at once; turned on ahead of it: reached in it.
  w->other = s;
  w->on = false;
  EXPECT_EQ(FrameTicks(rt), (std::vector<std::string>{"r", "w"}));
  w->on = true;
  EXPECT_EQ(FrameTicks(rt), (std::vector<std::string>{"r", "w", "s"}));
  // Off and on again after its call: not called twice.
  class Toggler : public Component {
   public:
    Recorder* other = nullptr;
    void FrameTick() override {
      other->SetTicking(false);
      other->SetTicking(true);
      // Switches itself off, so this happens in one frame only; with w off too, r and s are the
      // two counted below.
      SetTicking(false);
    }
  };
  w->SetTicking(false);
  o->AddComponent<Toggler>()->other = s;
  EXPECT_EQ(FrameTicks(rt), (std::vector<std::string>{"r", "s"}));  // the toggler's first frame
  EXPECT_EQ(FrameTicks(rt), (std::vector<std::string>{"r", "s"}));
  EXPECT_EQ(rt.scene().frameTickCount(), 2u);
  // Enabled during a walk, and off and on again in it: from the next walk, as any enabled one.
  class Enabler : public Component {
   public:
    Recorder* other = nullptr;
    void FrameTick() override {
      // r was disabled, so this gives it a new place at the end; the off and on that follows must
      // not bring it into the running walk.
      other->SetEnabled(true);
      other->SetTicking(false);
      other->SetTicking(true);
    }
  };
  r->SetEnabled(false);
  auto* e = o->AddComponent<Enabler>();
  e->other = r;
  const std::vector<std::string> first = FrameTicks(rt);  // the enabler's first frame
  EXPECT_EQ(std::count(first.begin(), first.end(), "r"), 0);
  e->SetTicking(false);
  EXPECT_EQ(FrameTicks(rt), (std::vector<std::string>{"s", "r"}));
}

TEST_F(LifecycleTest, ManyRemovedAtOnceKeepTheOthersInOrder) {
  std::vector<Recorder*> all;
  SceneObject* o = SceneObject::Create("o");
  for (int i = 0; i < 9; ++i) all.push_back(AddRecorder(o, std::to_string(i)));
  rt.Frame(0.01f);
  for (int i = 0; i < 9; ++i) {
    // Leaves 0, 3 and 6. Then 4 is enabled again and goes to the end, giving 0, 3, 6, 4. Later 0
    // is only switched off and on, not disabled, so it returns to the front.
    if (i % 3) all[static_cast<std::size_t>(i)]->SetEnabled(false);
  }
  all[4]->SetEnabled(true);
  EXPECT_EQ(FrameTicks(rt), (std::vector<std::string>{"0", "3", "6", "4"}));
  all[0]->SetTicking(false);
  all[6]->SetTicking(false);
  all[0]->SetTicking(true);
  EXPECT_EQ(FrameTicks(rt), (std::vector<std::string>{"0", "3", "4"}));
}

TEST_F(LifecycleTest, HandlesReadAbsentAfterDestroyEvenWhenSlotsAreReused) {
  SceneObject* a = SceneObject::Create("a");
  Ref<SceneObject> ra(a);
  const InstanceId id = a->GetInstanceID();
  SceneObject::DestroyImmediate(a);
  EXPECT_FALSE(ra);
  // May take the slot that a has just left; its id must differ all the same, so that the old id
  // finds nothing instead of b.
  SceneObject* b = SceneObject::Create("b");
  EXPECT_NE(b->GetInstanceID(), id);
  EXPECT_EQ(Object::Find(id), nullptr);
}

}  // namespace

namespace {

class Manager : public engine::Component {};

class Finder : public engine::Component {
 public:
  engine::Component* found = nullptr;
  void OnCreate() override { found = engine::FindObjectOfType<Manager>(); }
};

TEST(SceneQueryTest, CreationHookFindsAManagerCreatedAfterIt) {
  engine::Runtime rt;
  // Built detached and added together, as a scene load does: the finder's creation hook runs first.
  auto a = engine::SceneObject::CreatePrototype("a");
  auto* finder = a->AddComponent<Finder>();
  auto b = engine::SceneObject::CreatePrototype("b");
  auto* manager = b->AddComponent<Manager>();
  std::vector<std::unique_ptr<engine::SceneObject>> roots;
  // Ownership goes along with the pointers, but the objects themselves don't move, so finder and
  // manager stay usable.
  roots.push_back(std::move(a));
  roots.push_back(std::move(b));
  // The whole batch must be findable before a creation hook runs; with the roots added one by one,
  // the finder would look before the manager was there and keep null.
  engine::SceneObject::AddRootsToScene(std::move(roots));
  EXPECT_EQ(finder->found, manager);
  // An inactive object is left out of the search unless the argument asks for it.
  manager->sceneObject().SetActive(false);
  EXPECT_EQ(engine::FindObjectOfType<Manager>(), nullptr);
  EXPECT_EQ(engine::FindObjectOfType<Manager>(true), manager);
}

}  // namespace
