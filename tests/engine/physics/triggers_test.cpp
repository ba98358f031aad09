/*
 * Checks which objects hear about a trigger overlap, in what order and in which step. Recorders on
 * both sides append to one shared log, so the order of reports across objects can be compared as
 * well as their content. A test moves or changes something, runs a step and takes the log, which
 * empties it for the next check. An overlap gives one enter, then a stay for each further step,
 * then one exit.
 */
#include "engine/physics/trigger_handler.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::Collider;
using engine::Vector3;

// Writes "<object> enter|stay|exit <other collider's object>".
class Recorder : public engine::Component, public engine::ITriggerHandler {
 public:
  // Must be set before the first report, because Add writes through it without a check.
  std::vector<std::string>* log = nullptr;
  void OnTriggerEnter(Collider& other) override { Add("enter", other); }
  void OnTriggerStay(Collider& other) override { Add("stay", other); }
  void OnTriggerExit(Collider& other) override { Add("exit", other); }

 private:
  void Add(const char* what, Collider& other) { log->push_back(name() + " " + what + " " + other.name()); }
};

class TriggerFixture : public PhysicsFixture {
 protected:
  TriggerFixture() {
    zone = Box("zone", {0, 0, 0}, {2, 2, 2});
    zone->isTrigger = true;
    zone->sceneObject().AddComponent<Recorder>()->log = &log;
    // Kinematic, so gravity leaves it at y = 10, well clear of the zone, which spans -1 to 1,
    // until a test moves it.
    ball = Ball("ball", {0, 10, 0}, /*kinematic=*/true);
    ball->sceneObject().AddComponent<Recorder>()->log = &log;
    Steps(1);
  }
  void MoveBall(Vector3 to) { ball->transform().SetPosition(to); }
  std::vector<std::string> Take() { return std::exchange(log, {}); }

  engine::BoxCollider* zone;
  engine::Rigidbody* ball;
};

using Log = std::vector<std::string>;

TEST_F(TriggerFixture, EnterStayExitReachBothSides) {
  Steps(2);
  EXPECT_TRUE(log.empty());
  MoveBall({0, 0.5f, 0});
  Steps(1);
  EXPECT_EQ(Take(), (Log{"zone enter ball", "ball enter zone"}));
  Steps(2);
  // Two steps give two pairs of stays. The step that reported the enter gave no stay of its own.
  EXPECT_EQ(Take(), (Log{"zone stay ball", "ball stay zone", "zone stay ball", "ball stay zone"}));
  MoveBall({0, 10, 0});
  Steps(1);
  EXPECT_EQ(Take(), (Log{"zone exit ball", "ball exit zone"}));
  Steps(2);
  EXPECT_TRUE(log.empty());
}

TEST_F(TriggerFixture, LeavingByDisableDeactivateOrDestroyReportsExit) {
  struct Case {
    const char* what;
    void (*leave)(engine::Rigidbody&);
    // Destruction waits for the end of the frame, so that frame's step still sees the overlap.
    Log expected;
  };
  const Case cases[] = {
      {"collider disabled",
       [](engine::Rigidbody& b) { b.GetComponent<engine::SphereCollider>()->SetEnabled(false); },
       {"zone exit other", "other exit zone"}},
      {"object deactivated",
       [](engine::Rigidbody& b) { b.sceneObject().SetActive(false); },
       {"zone exit other", "other exit zone"}},
      {"object destroyed",
       [](engine::Rigidbody& b) { engine::SceneObject::Destroy(&b.sceneObject()); },
       {"zone stay other", "other stay zone", "zone exit other", "other exit zone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ball = Ball("other", {0, 0, 0}, /*kinematic=*/true);
    ball->sceneObject().AddComponent<Recorder>()->log = &log;
    // Lets the cleanup below tell whether the case has already destroyed the object.
    const engine::Ref<engine::SceneObject> other(&ball->sceneObject());
    Steps(1);
    ASSERT_EQ(Take(), (Log{"zone enter other", "other enter zone"}));
    c.leave(*ball);
    // For the destroyed object this single step yields both the stay and the exit: the overlap is
    // reported first, and the object goes at the end of the same frame.
    Steps(1);
    EXPECT_EQ(Take(), c.expected);
    Steps(1);
    EXPECT_TRUE(log.empty());
    if (other) engine::SceneObject::Destroy(other.Get());
    Steps(1);
  }
}

TEST_F(TriggerFixture, ChildColliderReportsToBodyObjectToo) {
  engine::SceneObject* rider = engine::SceneObject::Create("rider");
  rider->transform().SetPosition({0, 10, 5});
  rider->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  rider->AddComponent<Recorder>()->log = &log;
  engine::SceneObject* foot = engine::SceneObject::Create("foot", rider);
  foot->AddComponent<engine::SphereCollider>();
  foot->AddComponent<Recorder>()->log = &log;
  Steps(1);
  rider->transform().SetPosition({0, 0, 0});
  Steps(1);
  // The rider has the body but no collider, the foot the reverse. The zone hears once, about the
  // foot, while the foot's report is repeated to the rider.
  EXPECT_EQ(Take(), (Log{"zone enter foot", "foot enter zone", "rider enter zone"}));
}

TEST_F(TriggerFixture, VolumeCarriedByAMovedParentReportsWhereItNowIs) {
  engine::SceneObject* rig = engine::SceneObject::Create("rig");
  zone->transform().SetParent(&rig->transform(), true);
  MoveBall({0, 0.5f, 20});
  Steps(2);
  EXPECT_TRUE(log.empty());
  // Only the parent is written, so the zone's new place has to be found through its hierarchy.
  rig->transform().SetPosition({0, 0, 20});
  Steps(1);
  EXPECT_EQ(Take(), (Log{"zone enter ball", "ball enter zone"}));
  rig->transform().SetPosition({0, 0, 0});
  Steps(1);
  EXPECT_EQ(Take(), (Log{"zone exit ball", "ball exit zone"}));
}

// A turn alone keeps the position; the volume's box in the broadphase must still follow it.
TEST_F(TriggerFixture, TurningALongVolumeReachesWhatItNowCovers) {
  // Long along z, the volume reaches only 0.25 in x and misses the ball at x = 3. Turned 90
  // degrees about y, it reaches 4 and covers it.
  zone->size = {0.5f, 0.5f, 8};
  zone->SetEnabled(false);
  zone->SetEnabled(true);
  MoveBall({3, 0, 0});
  Steps(2);
  EXPECT_TRUE(log.empty());
  zone->transform().SetEulerAngles({0, 90, 0});
  Steps(1);
  EXPECT_EQ(Take(), (Log{"zone enter ball", "ball enter zone"}));
}

// Neither object has a Rigidbody, and a pair without one is not reported even though the wall lies
// wholly inside the zone. The plain fixture is used because it adds no ball.
TEST_F(PhysicsFixture, StaticColliderInsideStaticTriggerReportsNothing) {
  engine::BoxCollider* zone = Box("zone", {0, 0, 0}, {2, 2, 2});
  zone->isTrigger = true;
  zone->sceneObject().AddComponent<Recorder>()->log = &log;
  Box("wall", {0, 0, 0}, {1, 1, 1});
  Steps(3);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Turns the other collider off from inside its enter report.
class Ejector : public engine::Component, public engine::ITriggerHandler {
 public:
  void OnTriggerEnter(engine::Collider& other) override { other.SetEnabled(false); }
};

TEST_F(TriggerFixture, DisablingFromAReportEndsTheContactCleanly) {
  zone->sceneObject().AddComponent<Ejector>();
  MoveBall({0, 0, 0});
  Steps(1);
  // The zone's recorder was added before the ejector, so it logs the enter first. The ball is then
  // switched off before its own enter is delivered, yet both sides still get the exit: a handler
  // can see an exit without a matching enter.
  EXPECT_EQ(Take(), (Log{"zone enter ball", "zone exit ball", "ball exit zone"}));
  Steps(2);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace physics_test
