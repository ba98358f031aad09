/*
 * Checks the helpers that switch scene objects on and off through lists of components or objects,
 * at once or spread over game time by a routine, and the one that adds a component just once. The
 * fixture's runtime advances time through Frame, and the active flags are read back as a string of
 * digits.
 */
#include "kodo/collections/scene_object_extension.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "log_capture.h"

namespace {

using KodoExtension::SceneObjectExtension;

class Marker : public engine::Component {};
class Runner : public engine::Component {};

class SceneObjectExtensionTest : public ::testing::Test {
 protected:
  // Returns the component, not the object, since the helpers under test take component lists.
  // Tests reach the object through sceneObject().
  Marker* Make(const std::string& name, bool active) {
    auto* object = engine::SceneObject::Create(name);
    auto* marker = object->AddComponent<Marker>();
    object->SetActive(active);
    return marker;
  }

  // "1" for each active marker, in order.
  static std::string ActiveMask(const std::vector<Marker*>& markers) {
    std::string mask;
    for (Marker* m : markers) mask += m->sceneObject().activeSelf() ? '1' : '0';
    return mask;
  }

  engine::Runtime rt_;
};

TEST_F(SceneObjectExtensionTest, SetActiveReachesEveryElementsObject) {
  std::vector<Marker*> markers{Make("a", true), Make("b", false), Make("c", true)};
  SceneObjectExtension::SetActive(markers, false);
  EXPECT_EQ(ActiveMask(markers), "000");
  // The null entry is skipped, and markers that are not in the list keep their state.
  SceneObjectExtension::SetActive(std::vector<Marker*>{markers[1], nullptr}, true);
  EXPECT_EQ(ActiveMask(markers), "010");

  std::vector<engine::SceneObject*> objects{&markers[0]->sceneObject()};
  SceneObjectExtension::SetActive(objects, true);
  EXPECT_EQ(ActiveMask(markers), "110");
}

TEST_F(SceneObjectExtensionTest, IEActiveActivatesOneByOneOnGameTime) {
  std::vector<Marker*> markers{Make("a", false), Make("b", false), Make("c", false)};
  Runner* runner = engine::SceneObject::Create("runner")->AddComponent<Runner>();

  const engine::RoutineHandle handle = runner->StartRoutine(SceneObjectExtension::IEActive(markers, 0.5f));
  // Taken before any frame has run, so the leading "100" shows that StartRoutine itself activates
  // the first marker.
  std::vector<std::string> masks{ActiveMask(markers)};
  // Seven frames reach 1.75 s. The last marker turns on at 1.0 s and the wait after it ends at 1.5
  // s, so the routine is finished by then.
  for (int frame = 0; frame < 7; ++frame) {
    rt_.Frame(0.25f);
    masks.push_back(ActiveMask(markers));
  }
  // The first at once, then one per 0.5 s; the routine also waits after the last one.
  EXPECT_EQ(masks, (std::vector<std::string>{"100", "100", "110", "110", "111", "111", "111", "111"}));
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(SceneObjectExtensionTest, IEActiveSkipsObjectsDestroyedMeanwhile) {
  std::vector<Marker*> markers{Make("a", false), Make("b", false), Make("c", false)};
  Runner* runner = engine::SceneObject::Create("runner")->AddComponent<Runner>();
  runner->StartRoutine(SceneObjectExtension::IEActive(markers, 0.25f));
  // From here on markers[1] dangles, so the test must not read it. Two frames are enough to reach
  // the third marker even if the destroyed one uses up a wait.
  engine::SceneObject::DestroyImmediate(&markers[1]->sceneObject());

  rt_.Frame(0.25f);
  rt_.Frame(0.25f);
  EXPECT_TRUE(markers[2]->sceneObject().activeSelf());
}

TEST_F(SceneObjectExtensionTest, AddUniqueComponentReusesTheExistingOne) {
  engine::SceneObject* object = engine::SceneObject::Create("holder");
  Marker* added = SceneObjectExtension::AddUniqueComponent<Marker>(object);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(SceneObjectExtension::AddUniqueComponent<Marker>(object), added);
  std::vector<Marker*> all;
  object->GetComponents(all);
  EXPECT_EQ(all.size(), 1u);

  kodotest::ErrorCapture log;
  // A null object gives null and one logged error.
  EXPECT_EQ(SceneObjectExtension::AddUniqueComponent<Marker>(nullptr), nullptr);
  EXPECT_EQ(log.errors.size(), 1u);
}

}  // namespace
