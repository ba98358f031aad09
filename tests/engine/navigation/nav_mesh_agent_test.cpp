/*
 * Walks agents over small flat platforms in fixed steps, 64 to the second, and checks where they
 * go, how they turn and when they stop. The fixtures lay out the platforms, surfaces and links; a
 * test then adds agents, calls Build to make the mesh, sets destinations and steps. Calling Build
 * again replaces the mesh under agents that are already running. Reported complaints collect in
 * problems, which some tests expect to stay empty and one reads back.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "navigation_fixture.h"

namespace nav_test {
namespace {

using engine::NavMeshAgent;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

// Heading in degrees from the forward vector: 0 faces +z and 90 faces +x. The result lies between
// -180 and 180, so a difference of two headings has to be wrapped before it is compared.
float Yaw(const NavMeshAgent& a) {
  const Vector3 f = a.transform().forward();
  return std::atan2(f.x, f.z) * 57.29578f;
}

// A 30 m floor along x, 6 m wide.
class FloorFixture : public NavFixture {
 protected:
  FloorFixture() {
    Platform("floor", 0, -3, 30, 3);
    Surface("surface", {0, -2, -3}, {30, 2, 3});
  }
};

TEST_F(FloorFixture, AgentWalksToItsDestinationOnTheFixedStep) {
  struct Case {
    const char* name;
    float stoppingDistance;
    float baseOffset;
    float nearest, farthest;  // where it stops, from the destination
  };
  // In the second case the agent may end up nearer than its 3 m, as braking from 4 m/s at 8 m/s²
  // takes about a metre.
  const Case cases[] = {
      {"to the point", 0, 0, 0, 0.1f},
      {"stopping 3 m short", 3, 0, 1.5f, 3.05f},
      {"lifted half a metre", 0, 0.5f, 0, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts 3 m above the floor, so the check after Build shows that the agent is set down on the
    // mesh, at the height of its base offset.
    NavMeshAgent* a = Agent("walker", {2, 3, 0}, [&](NavMeshAgent& x) {
      x.speed = 4;
      x.acceleration = 8;
      x.angularSpeed = 90;
      x.stoppingDistance = c.stoppingDistance;
      x.baseOffset = c.baseOffset;
    });
    Build();
    // Placed on the mesh under its transform.
    ExpectNear(a->transform().position(), {2, c.baseOffset, 0}, 0.05f);
    a->transform().SetRotation(Quaternion::Euler(0, 180, 0));  // facing away
    ASSERT_TRUE(a->SetDestination({22, 0, 0}));
    ExpectNear(a->destination(), {22, c.baseOffset, 0}, 0.05f);
    EXPECT_TRUE(a->hasPath());
    // One second: no faster than its speed, and never turned faster than its angular speed.
    float lastYaw = Yaw(*a);
    for (int i = 0; i < 64; ++i) {
      Steps(1);
      // The remainder wraps the turn, so going from 179 to -179 counts as 2 degrees and not 358.
      // The limit is 90 degrees a second for one step, about 1.4.
      EXPECT_LE(std::abs(std::remainder(Yaw(*a) - lastYaw, 360.0f)), 90 * kStep + 0.01f);
      lastYaw = Yaw(*a);
    }
    // At 4 m/s it can cover 4 m at most in the first second, and less while it speeds up, hence
    // the wide range with the next line.
    EXPECT_LE(a->transform().position().x, 2 + 4.01f);
    EXPECT_GT(a->transform().position().x, 2 + 1.0f);
    EXPECT_GT(a->remainingDistance(), 10.0f);
    // The path is dropped on arrival, so losing it is the sign that the walk has ended.
    ASSERT_TRUE(StepUntil([&] { return !a->hasPath(); }, 64 * 10));
    const float left = Vector3::Distance(a->transform().position(), a->destination());
    EXPECT_GE(left, c.nearest);
    EXPECT_LE(left, c.farthest);
    // Another second of steps would show an agent that creeps on or swings about its goal.
    Steps(64);
    EXPECT_LT(a->velocity().Magnitude(), 0.05f) << "it stays stopped";
    EXPECT_NEAR(Yaw(*a), 90, 1) << "facing its way, +x";
    EXPECT_NEAR(a->transform().position().y, c.baseOffset, 0.05f);
    // Removed before the next case, which puts its own walker on the same floor.
    SceneObject::Destroy(&a->sceneObject());
    Steps(1);
  }
  // The message is only evaluated when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(FloorFixture, TransformFollowsOnlyWhileUpdatePosition) {
  // The simulation still moves the agent, which shows in nextPosition, but its transform is left
  // alone.
  NavMeshAgent* a = Agent("walker", {2, 0, 0}, [](NavMeshAgent& x) { x.updatePosition = false; });
  Build();
  ASSERT_TRUE(a->SetDestination({12, 0, 0}));
  Steps(64);
  EXPECT_NEAR(a->transform().position().x, 2, 1e-4f);
  EXPECT_GT(a->nextPosition().x, 4);
  a->updatePosition = true;
  // One step is enough for the transform to catch up with the simulated position in a single jump.
  Steps(1);
  EXPECT_NEAR(a->transform().position().x, a->nextPosition().x, 1e-4f);
}

TEST_F(FloorFixture, AFailedQueryLeavesTheAgentStanding) {
  // An island 4 m off the floor's side: on the mesh, but out of reach.
  Platform("island", 10, 7, 14, 11);
  Surface("island surface", {10, -2, 7}, {14, 2, 11});
  NavMeshAgent* a = Agent("walker", {10, 0, 0});
  Build();
  EXPECT_FALSE(a->SetDestination({12, 0, 40})) << "nothing of the mesh near it";
  EXPECT_FALSE(a->hasPath());
  Steps(64);
  ExpectNear(a->transform().position(), {10, 0, 0}, 0.01f);

  // Accepted, unlike the call above, because the point is on the mesh even though no path leads to
  // it.
  ASSERT_TRUE(a->SetDestination({12, 0, 9}));
  Steps(64 * 4);
  // It goes as near as it can on its own floor, never across the gap.
  EXPECT_LT(a->transform().position().z, 3.0f);
  // The floor ends at z = 3, so the agent has walked up to the edge nearest the island and stopped
  // there.
  EXPECT_GT(a->transform().position().z, 2.0f);
  EXPECT_LT(a->velocity().Magnitude(), 0.05f);
}

TEST_F(FloorFixture, LessImportantAgentMakesWay) {
  struct Case {
    int first, second;
  };
  // The lower number is the more important agent. The first two pairs swap the roles, and the
  // third shows that a difference of 4 is enough.
  for (const Case& c : {Case{10, 90}, Case{90, 10}, Case{50, 54}}) {
    SCOPED_TRACE(::testing::Message() << c.first << " against " << c.second);
    NavMeshAgent* a = Agent("first", {2, 0, 0}, [&](NavMeshAgent& x) { x.avoidancePriority = c.first; });
    NavMeshAgent* b =
        Agent("second", {28, 0, 0.05f}, [&](NavMeshAgent& x) { x.avoidancePriority = c.second; });
    Build();
    ASSERT_TRUE(a->SetDestination({28, 0, 0}));
    ASSERT_TRUE(b->SetDestination({2, 0, 0}));
    // The largest sideways drift of each agent from its own line. The second starts at z = 0.05,
    // which is taken off its drift.
    float swayA = 0, swayB = 0;
    for (int i = 0; i < 64 * 12; ++i) {
      Steps(1);
      swayA = std::max(swayA, std::abs(a->transform().position().z));
      swayB = std::max(swayB, std::abs(b->transform().position().z - 0.05f));
    }
    EXPECT_GT(a->transform().position().x, 26) << "both get by";
    EXPECT_LT(b->transform().position().x, 4);
    const float important = c.first < c.second ? swayA : swayB;
    const float other = c.first < c.second ? swayB : swayA;
    EXPECT_GT(other, 0.5f);
    EXPECT_LT(important, other * 0.5f);
    SceneObject::Destroy(&a->sceneObject());
    SceneObject::Destroy(&b->sceneObject());
    Steps(1);
  }
}

TEST_F(FloorFixture, AreaMaskKeepsTheAgentToItsAreasAndBadValuesAreReplaced) {
  // A second floor of area 1 beyond the first.
  Platform("far", 30, -3, 40, 3);
  Surface("far surface", {30, -2, -3}, {40, 2, 3})->area = 1;
  NavMeshAgent* a = Agent("walker", {2, 0, 0}, [](NavMeshAgent& x) {
    // The mask works in bits and not area numbers, so 1 leaves out area 1, the far floor.
    x.areaMask = 1;
    x.speed = -3;
  });
  // The bad speed is reported when the agent is set up, before there is a mesh.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("walker': speed -3"), std::string::npos) << problems[0];
  a->speed = 6;
  Build();
  EXPECT_FALSE(a->SetDestination({36, 0, 0})) << "no point of its areas near";
  // Still on the first floor, which ends at x = 30, so the narrow mask allows it.
  ASSERT_TRUE(a->SetDestination({29, 0, 0}));
  a->areaMask = engine::kNavAllAreas;
  // Changing the field alone is not relied on for a running agent; after this call the same point
  // that was refused above is accepted.
  a->ApplyParams();
  ASSERT_TRUE(a->SetDestination({36, 0, 0}));
  ASSERT_TRUE(StepUntil([&] { return !a->hasPath(); }, 64 * 10));
  EXPECT_NEAR(a->transform().position().x, 36, 0.1f);
  a->radius = 0;
  a->ApplyParams();
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[1].find("radius 0"), std::string::npos) << problems[1];
}

TEST_F(FloorFixture, DisabledAgentLeavesTheCrowdAndComesBackWhereItsTransformIs) {
  NavMeshAgent* a = Agent("walker", {2, 0, 0});
  Build();
  ASSERT_TRUE(a->SetDestination({20, 0, 0}));
  Steps(32);
  a->SetEnabled(false);
  EXPECT_FALSE(a->isOnNavMesh());
  // While disabled the agent takes no destination, even one that was fine a moment ago.
  EXPECT_FALSE(a->SetDestination({20, 0, 0}));
  a->transform().SetPosition({15, 1.5f, 1});
  Steps(32);
  // Nothing pulls a disabled agent back, so its transform stays where it was put, 1.5 m above the
  // floor.
  ExpectNear(a->transform().position(), {15, 1.5f, 1}, 1e-4f);
  a->SetEnabled(true);
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_FALSE(a->hasPath()) << "a new start";
  // Enabling sets it down on the mesh below its transform: x and z stay, and y goes from 1.5 to 0.
  ExpectNear(a->transform().position(), {15, 0, 1}, 0.05f);
  // z = 40 is far from the floor. A failed warp returns false, and the agent can still be warped
  // afterwards.
  EXPECT_FALSE(a->Warp({15, 0, 40}));
  ASSERT_TRUE(a->Warp({25, 0, -1}));
  ExpectNear(a->transform().position(), {25, 0, -1}, 0.05f);
}

TEST_F(FloorFixture, RebuildWhileAgentsRunKeepsThemWhereTheyAre) {
  NavMeshAgent* a = Agent("walker", {2, 0, 0});
  Build();
  ASSERT_TRUE(a->SetDestination({20, 0, 0}));
  Steps(64);
  const Vector3 at = a->transform().position();
  // A new stage appears beyond the floor's end.
  Platform("more", 30, -3, 40, 3);
  Surface("more surface", {30, -2, -3}, {40, 2, 3});
  // The new mesh keeps the agent's place but not its path, so the caller has to set the
  // destination again.
  Build();
  ExpectNear(a->transform().position(), at, 0.05f);
  EXPECT_FALSE(a->hasPath());
  Steps(32);
  ExpectNear(a->transform().position(), at, 0.2f);
  // The new floor starts at x = 30, so this path has to run across the seam between the two
  // platforms.
  ASSERT_TRUE(a->SetDestination({36, 0, 0}));
  ASSERT_TRUE(StepUntil([&] { return !a->hasPath(); }, 64 * 15));
  EXPECT_NEAR(a->transform().position().x, 36, 0.1f);
}

// A near floor and a far floor 4 m apart along x, crossed by a one-way link and, 3 m to the side, by a
// two-way link.
class GapFixture : public NavFixture {
 protected:
  GapFixture() {
    Platform("near", 0, -4, 10, 4);
    Platform("far", 14, -4, 24, 4);
    // One surface covers both platforms, with nothing to stand on between x = 10 and 14. The links
    // below reach a metre onto each side, from 9 to 15.
    Surface("surface", {0, -2, -4}, {24, 2, 4});
    oneWay = Link("one way", {9, 0, -2}, {15, 0, -2});
    twoWay = Link("two way", {9, 0, 2}, {15, 0, 2}, true);
  }
  engine::NavMeshLink *oneWay, *twoWay;
};

TEST_F(GapFixture, WithoutAutomaticTraversalTheAgentWaitsOnTheLinkForTheCaller) {
  struct Case {
    const char* name;
    Vector3 from, to;
    bool twoWayLink;
    Vector3 start, end;
  };
  const Case cases[] = {
      {"one-way link forward", {3, 0, -2}, {20, 0, -2}, false, {9, 0, -2}, {15, 0, -2}},
      {"two-way link backward", {20, 0, 2}, {3, 0, 2}, true, {15, 0, 2}, {9, 0, 2}},
  };
  // A lift other than zero shows that the link's ends are given at the height of the agent's
  // transform and not on the floor.
  const float lift = 0.25f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshAgent* a = Agent("jumper", c.from, [&](NavMeshAgent& x) {
      x.autoTraverseOffMeshLink = false;
      x.baseOffset = lift;
    });
    Build();
    ASSERT_TRUE(a->SetDestination(c.to));
    ASSERT_TRUE(StepUntil([&] { return a->isOnOffMeshLink(); }, 64 * 10));
    // A reference to the agent's own data, so the ends must be read before CompleteOffMeshLink,
    // after which the owner is null.
    const engine::OffMeshLinkData& link = a->currentOffMeshLinkData();
    EXPECT_TRUE(link.valid);
    EXPECT_EQ(link.owner, c.twoWayLink ? twoWay : oneWay);
    ExpectNear(link.startPos, c.start + Vector3{0, lift, 0}, 0.05f);
    ExpectNear(link.endPos, c.end + Vector3{0, lift, 0}, 0.05f);
    const Vector3 waiting = a->transform().position();
    EXPECT_LT(std::abs(waiting.x - c.start.x), 1.5f) << "it reached the link's start";
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(a->hasPath());
    Steps(64);
    EXPECT_TRUE(a->isOnOffMeshLink());
    // The tolerance is this tight because nothing may move the agent while it waits for its
    // caller.
    ExpectNear(a->transform().position(), waiting, 1e-5f);
    EXPECT_EQ(a->velocity().Magnitude(), 0);

    // The caller carries the body over and hands it back.
    a->transform().SetPosition(link.endPos);
    a->CompleteOffMeshLink();
    EXPECT_FALSE(a->isOnOffMeshLink());
    EXPECT_EQ(a->currentOffMeshLinkData().owner, nullptr);
    ExpectNear(a->transform().position(), c.end + Vector3{0, lift, 0}, 0.05f);
    // No new destination is given: the agent carries on along the path it had before the link.
    ASSERT_TRUE(StepUntil([&] { return !a->hasPath(); }, 64 * 10));
    ExpectNear(a->transform().position(), c.to + Vector3{0, lift, 0}, 0.1f);
    SceneObject::Destroy(&a->sceneObject());
    Steps(1);
  }
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(GapFixture, WithAutomaticTraversalTheCrowdCarriesTheAgentOver) {
  NavMeshAgent* a = Agent("runner", {3, 0, -2});
  Build();
  ASSERT_TRUE(a->SetDestination({20, 0, -2}));
  bool overTheGap = false, reported = false;
  ASSERT_TRUE(StepUntil(
      [&] {
        const float x = a->transform().position().x;
        // The gap runs from 10 to 14, so a position between 10.5 and 13.5 means the body really
        // travels over it and does not jump to the other side.
        overTheGap = overTheGap || (x > 10.5f && x < 13.5f);
        reported = reported || a->isOnOffMeshLink();
        return !a->hasPath();
      },
      64 * 10));
  EXPECT_TRUE(overTheGap);
  // A crossing done by the crowd is never reported as a link, because that state is for links the
  // caller has to finish.
  EXPECT_FALSE(reported);
  EXPECT_NEAR(a->transform().position().x, 20, 0.1f);
}

TEST_F(GapFixture, ALinkEndsWithCompleteWarpOrDisableAndOutlastsARebuild) {
  NavMeshAgent* a = Agent("jumper", {3, 0, -2}, [](NavMeshAgent& x) { x.autoTraverseOffMeshLink = false; });
  Build();
  // Each part starts from the same place: the warp puts the agent back before the walk to the
  // one-way link. An ASSERT in here leaves only the lambda and not the whole test.
  auto toTheLink = [&] {
    ASSERT_TRUE(a->Warp({3, 0, -2}));
    ASSERT_TRUE(a->SetDestination({20, 0, -2}));
    ASSERT_TRUE(StepUntil([&] { return a->isOnOffMeshLink(); }, 64 * 10));
  };
  // A destination given meanwhile is where it goes once the link is done.
  toTheLink();
  ASSERT_TRUE(a->SetDestination({22, 0, 0}));
  a->CompleteOffMeshLink();
  ASSERT_TRUE(StepUntil([&] { return !a->hasPath(); }, 64 * 10));
  ExpectNear(a->transform().position(), {22, 0, 0}, 0.1f);

  // A rebuild leaves the caller carrying it; the path is gone with the old mesh.
  toTheLink();
  Build();
  EXPECT_TRUE(a->isOnOffMeshLink());
  a->CompleteOffMeshLink();
  EXPECT_FALSE(a->hasPath());
  Steps(32);
  // The test never moved the body itself. Completing the link puts it at the far end, where it
  // stays because it has no path.
  ExpectNear(a->transform().position(), {15, 0, -2}, 0.05f);

  toTheLink();
  // A warp ends the link and drops the path, so the agent stands at the new place with nothing
  // left to finish.
  ASSERT_TRUE(a->Warp({5, 0, 0}));
  EXPECT_FALSE(a->isOnOffMeshLink());
  EXPECT_FALSE(a->hasPath());
  a->CompleteOffMeshLink();  // nothing to complete
  ExpectNear(a->transform().position(), {5, 0, 0}, 0.05f);

  toTheLink();
  // Disabling gives up the link for good: enabling the agent again puts it back on the mesh but
  // not back on the link.
  a->SetEnabled(false);
  EXPECT_FALSE(a->isOnOffMeshLink());
  a->SetEnabled(true);
  EXPECT_FALSE(a->isOnOffMeshLink());
  EXPECT_TRUE(a->isOnNavMesh());
}

}  // namespace
}  // namespace nav_test
