// Grounds the rider stands on: trap ground, glass, ice, chained plates, delayed bodies.
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "game/level/grounds/disable_object_ground_s.h"
#include "game/level/grounds/disapear_ground_s.h"
#include "game/level/grounds/glass_s.h"
#include "game/level/grounds/ice_ground.h"
#include "game/level/grounds/kinematic_group.h"
#include "game/level/grounds/level_fixture.h"
#include "game/level/grounds/trap_ground_s.h"

namespace level_test {
namespace {

class GroundsTest : public LevelFixture {};

// Lands on trap ground from the air; returns after the rider has had time to settle.
class TrapGroundTest : public LevelFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(TrapGroundTest, KillsWithoutLandingButAShieldedRiderLands) {
  const bool shielded = GetParam();
  Slab("Trap", -10, 10)->AddComponent<TrapGroundS>();
  player->ToggleShield(shielded);
  PlaceOnLane(0, 1.5f);
  // In the air first, so the grounded flag is known to be off before the trap is reached.
  ASSERT_TRUE(FramesUntil([&] { return !player->HasGroundContact(); }, 30));
  Frames(60);
  EXPECT_EQ(player->IsAlive(), shielded);
  EXPECT_EQ(player->HasGroundContact(), shielded);
  EXPECT_EQ(Logged("Die"), !shielded);
}

INSTANTIATE_TEST_SUITE_P(Shield, TrapGroundTest, ::testing::Bool());

class GlassTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    if (HasFatalFailure()) return;
    Slab("Below", -10, 10, -3);
    engine::SceneObject* pane = Slab("Glass", -10, 10);
    renderer = pane->AddComponent<engine::MeshRenderer>();
    glass = pane->AddComponent<GlassS>();
    glass->_renderer = renderer;
    glass->breakSound = "Audio/glass_break";
    Frames(1);
    PlaceOnLane(0);
  }
  bool Shown() const { return glass->sceneObject().activeSelf(); }
  GlassS* glass = nullptr;
  engine::MeshRenderer* renderer = nullptr;
};

TEST_F(GlassTest, FadesBreaksAndIsBackAfterTwoSecondsOfRealTime) {
  Frames(2);
  ASSERT_TRUE(glass->isBroken);
  // Half-way through the 0.3 s fade the pane is half transparent and still carries the rider.
  Frames(8);
  EXPECT_NEAR(renderer->color.a, 0.5f, 0.1f);
  EXPECT_TRUE(Shown());
  ASSERT_TRUE(FramesUntil([&] { return !Shown(); }, 20));
  Frames(40);
  EXPECT_LT(position().y, -1) << "falls through once the pane is gone";
  // Recovery runs on real time: a paused game does not hold it back.
  engine::Time::SetTimeScale(0);
  Frames(80);  // 1.875 s since the break
  EXPECT_FALSE(Shown());
  Frames(10);
  EXPECT_TRUE(Shown());
  EXPECT_FALSE(glass->isBroken);
  EXPECT_FLOAT_EQ(renderer->color.a, 1.0f);
}

TEST_F(GlassTest, ReviveBringsABrokenOrFadingPaneBackAtOnce) {
  for (const int framesOnGlass : {6, 40}) {  // fading, then broken
    SCOPED_TRACE(framesOnGlass);
    PlaceOnLane(0);
    Frames(framesOnGlass);
    ASSERT_TRUE(glass->isBroken);
    player->Die(false);
    player->Revive();
    // Back before the next frame.
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(glass->isBroken);
    EXPECT_FLOAT_EQ(renderer->color.a, 1.0f);
    // Neither the old fade nor the old recovery touches the restored pane later.
    Place({kFlatLane, 0.05f, 0});
    Frames(200);
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(renderer->color.a, 1.0f);
  }
}

TEST_F(GroundsTest, IceRestoresEnvSpeedAndEnvInertiaAndExitsBeforeTheNextIce) {
  auto* iceA = Slab("IceA", -10, 5)->AddComponent<IceGround>();
  iceA->speed = 2;
  iceA->inertiaForce = 1;
  auto* iceB = Slab("IceB", 5, 15)->AddComponent<IceGround>();
  iceB->speed = -1;
  iceB->inertiaForce = 3;
  Slab("Plain", 15, 60);
  player->AddEnvironmentSpeed(1.5f);
  player->AddEnvironmentInertia(0.25f);
  PlaceOnLane(-5);
  Frames(10);
  EXPECT_FLOAT_EQ(player->EnvironmentSpeed(), 3.5f);
  EXPECT_FLOAT_EQ(player->EnvironmentInertia(), 1.25f);
  stick->value = {0, 1};
  ASSERT_TRUE(FramesUntil([&] { return player->StandingGround() == iceB; }, 600));
  EXPECT_FLOAT_EQ(player->EnvironmentSpeed(), 0.5f);
  EXPECT_FLOAT_EQ(player->EnvironmentInertia(), 3.25f);
  ASSERT_TRUE(FramesUntil([&] { return position().z > 20; }, 900));
  EXPECT_EQ(player->StandingGround(), nullptr);
  EXPECT_FLOAT_EQ(player->EnvironmentSpeed(), 1.5f);
  EXPECT_FLOAT_EQ(player->EnvironmentInertia(), 0.25f);
}

TEST_F(GroundsTest, ChainedPlatesPassTheLightAndAPlateWithoutNextNeverLights) {
  auto plate = [&](const std::string& name, bool active) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    auto* g = o->AddComponent<DisableObjectGroundS>();
    g->target = engine::SceneObject::Create(name + "Target");
    g->effect = engine::SceneObject::Create(name + "Effect");
    g->defaultActive = active;
    return g;
  };
  DisableObjectGroundS* first = plate("P1", true);
  DisableObjectGroundS* second = plate("P2", false);
  DisableObjectGroundS* third = plate("P3", true);  // authored lit, but it has no next plate
  first->nextGround = second;
  second->nextGround = third;
  Frames(1);
  EXPECT_TRUE(first->IsActivated());
  EXPECT_TRUE(first->effect->activeSelf());
  EXPECT_FALSE(second->IsActivated());
  EXPECT_FALSE(second->effect->activeSelf());
  EXPECT_FALSE(third->IsActivated());
  EXPECT_FALSE(third->effect->activeSelf());

  second->OnPlayerEnter(*player);  // not lit yet: nothing happens
  EXPECT_TRUE(second->target->activeSelf());

  first->OnPlayerEnter(*player);
  EXPECT_FALSE(first->target->activeSelf());
  EXPECT_FALSE(first->IsActivated());
  EXPECT_FALSE(first->effect->activeSelf());
  EXPECT_TRUE(second->IsActivated());
  EXPECT_TRUE(second->effect->activeSelf());

  second->OnPlayerEnter(*player);
  EXPECT_FALSE(third->IsActivated()) << "the last plate cannot light";
  third->OnPlayerEnter(*player);
  EXPECT_TRUE(third->target->activeSelf());

  second->target = nullptr;
  second->Active(true);
  EXPECT_FALSE(second->IsActivated()) << "a plate without a target stays dark";
  EXPECT_FALSE(second->effect->activeSelf());
}

TEST_F(GroundsTest, DisappearingGroundNeverLandsTheRiderAndVanishesOnEntry) {
  auto* ground = Slab("Vanishing", -10, 10)->AddComponent<DisapearGroundS>();
  PlaceOnLane(0, 1);
  Frames(60);
  EXPECT_FALSE(player->HasGroundContact());
  EXPECT_NE(ground->ID(), Slab("Other", 40, 50)->AddComponent<DisapearGroundS>()->ID());
  EXPECT_TRUE(ground->sceneObject().activeSelf()) << "standing on it is not entering it";
  ground->OnPlayerEnter(*player);  // no effect authored: it still vanishes
  EXPECT_FALSE(ground->sceneObject().activeSelf());

  // A trigger volume on the ground's object reports the rider's entry.
  engine::SceneObject* zone = Volume("VanishingZone", {kLane, 1, 30}, {4, 2, 4});
  auto* byTrigger = zone->AddComponent<DisapearGroundS>();
  PlaceOnLane(30);
  Frames(2);
  EXPECT_FALSE(byTrigger->sceneObject().activeSelf());
}

TEST_F(GroundsTest, KinematicGroupReleasesItsBodiesAfterTheDelayOfGameTime) {
  engine::SceneObject* block = Box("Block", {kLane, 5, 0}, {1, 1, 1});
  auto* body = block->AddComponent<engine::Rigidbody>();
  body->SetIsKinematic(true);
  auto* group = engine::SceneObject::Create("Group")->AddComponent<KinematicGroup>();
  group->kinematicBodies = {body};
  group->timeActive = 0.5f;
  Frames(30);  // 0.47 s
  EXPECT_TRUE(body->isKinematic());
  EXPECT_NEAR(block->transform().position().y, 5, 1e-4f);
  Frames(4);
  EXPECT_FALSE(body->isKinematic());
  Frames(30);
  EXPECT_LT(block->transform().position().y, 4.5f) << "it falls once released";
}

}  // namespace
}  // namespace level_test
