/*
 * Checks how the two singleton bases register, replace and drop their instance. Singleton only
 * records a component that the engine creates, so Ins() can be null; AutoInstantiateSingletonKodo
 * makes its own object when Ins() finds none. Both are tied to the current runtime, and
 * destruction is followed by a frame before the result is read. The last cases cover object naming
 * and the tag that keeps a hierarchy across scene loads.
 */
#include "kodo/core/singleton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "kodo/core/auto_instantiate_singleton.h"
#include "kodo/core/dont_destroy_tag.h"
#include "kodo/core/kodo_e_manager.h"
#include "kodo/pool/pool_objects.h"

namespace {

using engine::Runtime;
using engine::SceneObject;
using KodoExtension::AutoInstantiateSingletonKodo;
using KodoExtension::Singleton;

// Records whether Ins() already returned this object when SetUp ran, so that the order of
// registration and set-up can be checked from outside.
class Manager : public Singleton<Manager> {
 public:
  int setUps = 0;
  bool registeredBeforeSetUp = false;
  void SetUp() override {
    ++setUps;
    registeredBeforeSetUp = Ins() == this;
  }
};

class Service : public AutoInstantiateSingletonKodo<Service> {
 public:
  Service* seenFromCreate = nullptr;
  // Runs while the outer Ins() call that makes the object is still in progress, so the Ins() below
  // is a nested call and has to find this same object.
  void OnCreate() override {
    AutoInstantiateSingletonKodo::OnCreate();
    seenFromCreate = Ins();  // must not make a second object
  }
};

// Looks at top-level objects only and compares the full name. A result of 1 shows both that the
// object is a root and that no duplicate was made.
std::size_t RootsNamed(Runtime& rt, const std::string& name) {
  const auto& roots = rt.scene().roots();
  return static_cast<std::size_t>(
      std::count_if(roots.begin(), roots.end(), [&](const auto& o) { return o->name() == name; }));
}

class SingletonTest : public ::testing::Test {
 protected:
  Runtime rt;
};

// Registration passes from first to second to late. Destroying a component that has already been
// replaced must leave the current one in place; only the end of the registered one sets Ins() back
// to null.
TEST_F(SingletonTest, LastCreatedWinsAndOnlyItsOwnDestructionClearsIt) {
  EXPECT_EQ(Manager::Ins(), nullptr);

  // An inactive object has not been created by the engine yet: nothing registers.
  SceneObject* inactive = SceneObject::Create("inactive");
  inactive->SetActive(false);
  Manager* late = inactive->AddComponent<Manager>();
  EXPECT_EQ(Manager::Ins(), nullptr);
  EXPECT_EQ(late->setUps, 0);

  // On an active object the creation step runs inside AddComponent, so the checks need no frame.
  Manager* first = SceneObject::Create("first")->AddComponent<Manager>();
  EXPECT_EQ(Manager::Ins(), first);
  EXPECT_EQ(first->setUps, 1);
  EXPECT_TRUE(first->registeredBeforeSetUp);

  Manager* second = SceneObject::Create("second")->AddComponent<Manager>();
  EXPECT_EQ(Manager::Ins(), second);

  SceneObject::Destroy(&first->sceneObject());
  rt.Frame(0.016f);
  EXPECT_EQ(Manager::Ins(), second);

  inactive->SetActive(true);  // its creation step runs now and replaces the registration
  EXPECT_EQ(Manager::Ins(), late);
  EXPECT_EQ(late->setUps, 1);

  // By now late holds the registration, so losing second changes nothing.
  SceneObject::Destroy(&second->sceneObject());
  rt.Frame(0.016f);
  EXPECT_EQ(Manager::Ins(), late);
  SceneObject::Destroy(&late->sceneObject());
  rt.Frame(0.016f);
  EXPECT_EQ(Manager::Ins(), nullptr);
}

TEST_F(SingletonTest, AnInstanceDoesNotOutliveItsRuntime) {
  {
    Runtime inner;
    SceneObject::Create("m")->AddComponent<Manager>();
    Service::Ins();
    // Makes the null check after the block meaningful: the instance did exist before the inner
    // runtime ended.
    ASSERT_NE(Manager::Ins(), nullptr);
  }
  EXPECT_EQ(Manager::Ins(), nullptr);
  // The self-creating one is made afresh in the runtime that asks for it.
  Service* s = Service::Ins();
  ASSERT_NE(s, nullptr);
  // Counted in the outer runtime, which shows that the new object went into rt.
  EXPECT_EQ(RootsNamed(rt, "[Kodo Extension] Service"), 1u);
}

TEST_F(SingletonTest, SelfCreatingSingletonIsMadeOnFirstUseAndRemadeAfterDestruction) {
  Service* s = Service::Ins();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Service::Ins(), s);
  EXPECT_EQ(s->seenFromCreate, s);
  EXPECT_EQ(s->sceneObject().name(), "[Kodo Extension] Service");
  EXPECT_TRUE(s->sceneObject().surviveSceneLoads());
  EXPECT_EQ(s->sceneObject().parent(), nullptr);
  EXPECT_EQ(RootsNamed(rt, "[Kodo Extension] Service"), 1u);

  // Taken before the destruction, after which s must not be used. Ids are compared instead of
  // pointers because a new object could land at the old address.
  const engine::InstanceId oldId = s->GetInstanceID();
  SceneObject::Destroy(&s->sceneObject());
  rt.Frame(0.016f);
  ASSERT_EQ(engine::Object::Find(oldId), nullptr);

  Service* again = Service::Ins();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->GetInstanceID(), oldId);
  EXPECT_EQ(again->sceneObject().name(), "[Kodo Extension] Service");
  EXPECT_TRUE(again->sceneObject().surviveSceneLoads());
  EXPECT_EQ(RootsNamed(rt, "[Kodo Extension] Service"), 1u);
}

// Service sits in an unnamed namespace and these two in KodoExtension; in both cases just the
// class name follows the prefix.
TEST_F(SingletonTest, LibraryManagersAreNamedAfterTheirClassWithoutNamespace) {
  EXPECT_EQ(KodoExtension::PoolObjects::Ins()->sceneObject().name(), "[Kodo Extension] PoolObjects");
  EXPECT_EQ(KodoExtension::KodoEManager::Ins()->sceneObject().name(), "[Kodo Extension] KodoEManager");
}

// The tag is put two levels below the root, so it has to climb past mid to find the object to
// mark.
TEST_F(SingletonTest, DontDestroyTagMarksItsWholeHierarchy) {
  SceneObject* root = SceneObject::Create("root");
  SceneObject* mid = SceneObject::Create("mid", root);
  SceneObject* leaf = SceneObject::Create("leaf", mid);
  leaf->AddComponent<KodoExtension::DontDestroyTag>();
  EXPECT_TRUE(root->surviveSceneLoads());
  EXPECT_FALSE(mid->surviveSceneLoads());  // the root carries the hierarchy
}

}  // namespace
