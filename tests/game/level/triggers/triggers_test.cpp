// Trigger volumes acting on the rider: traps, pads, snow, springs, force and moving zones, the ad
// button.
#include <string>

#include "api/ads/ad_manager.h"
#include "engine/core/time.h"
#include "game/gui/restart_game_gui_s.h"
#include "game/level/grounds/level_fixture.h"
#include "game/level/triggers/environment_force_s.h"
#include "game/level/triggers/hidden_trap_s.h"
#include "game/level/triggers/moving_zone_s.h"
#include "game/level/triggers/restart_trigger_s.h"
#include "game/level/triggers/snow_zone.h"
#include "game/level/triggers/speed_boost.h"
#include "game/level/triggers/spiral_sort_s.h"
#include "game/level/triggers/spring_bomb_s.h"
#include "game/level/triggers/spring_s.h"
#include "game/level/triggers/trap_s.h"
#include "game/level/triggers/watch_ads_trigger_s.h"
#include "kodo/gui/gui_controller.h"

namespace level_test {
namespace {

using engine::Vector3;

// Puts the rider on a long floor, places one kind of trigger volume on it and checks the rider's
// speed, force, life or parent after a few frames. Volumes are configured before the rider is
// moved in, and several tests run a frame first so that components can prepare themselves. Volumes
// used one after another stand 20 m apart, so that leaving one and entering the next are separate
// events. Where an effect must be undone, the rider is moved away or revived and the state is read
// again.
class TriggersTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    // A failed ASSERT in the base set-up only returns from that function, so this has to stop the
    // floor from being built on a half-made fixture.
    if (HasFatalFailure()) return;
    Slab("Floor", -50, 150);
  }
};

TEST_F(TriggersTest, SpeedPadBoostsToTheMaximumOrByItsValueCapped) {
  const float max = configs().MaxBoostSpeed;
  struct Case {
    const char* name;
    bool boostMax;
    float value, before, expected;
  };
  // In the last case max - 2 + 5 would be max + 3, so the pad must stop at max.
  const Case cases[] = {
      {"to the maximum", true, 0, 0, max},
      {"by the value", false, 2, 0, 2},
      {"capped at the maximum", false, 5, max - 2, max},
  };
  float z = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* speedPad = Volume("Pad", {kLane, 0.5f, z}, {10, 1, 2})->AddComponent<SpeedBoost>();
    speedPad->boostMax = c.boostMax;
    speedPad->boostValue = c.value;
    player->SetBoostSpeed(c.before);
    PlaceOnLane(z);
    // Stops at the first frame in which the speed differs from its starting value, so the boost is
    // read right after it is applied.
    ASSERT_TRUE(FramesUntil([&] { return player->CurrentBoostSpeed() != c.before; }, 5));
    EXPECT_NEAR(player->CurrentBoostSpeed(), c.expected, 0.05f);
    z += 20;
  }
}

TEST_F(TriggersTest, OverlappingSnowZonesAddUpAndAreUndoneAfterBothAreLeft) {
  Volume("Snow1", {kLane, 1, 5}, {10, 2, 10})->AddComponent<SnowZone>()->friction = -2;
  Volume("Snow2", {kLane, 1, 10}, {10, 2, 10})->AddComponent<SnowZone>()->friction = -2;
  // Starting from 1 instead of 0 shows that leaving takes back what the zones added and does not
  // simply clear the speed.
  player->AddEnvironmentSpeed(1);
  PlaceOnLane(-5);
  stick->value = {0, 1};
  float lowest = 1;
  ASSERT_TRUE(FramesUntil(
      [&] {
        // Keeps the lowest speed met on the way in, which would expose a zone counted twice even
        // if it were corrected later.
        lowest = std::min(lowest, player->EnvironmentSpeed());
        return position().z > 7.5f;
      },
      900));
  Frames(1);
  // Both zones apply at once: 1 - 2 - 2 = -3.
  EXPECT_FLOAT_EQ(player->EnvironmentSpeed(), -3) << "inside both";
  ASSERT_TRUE(FramesUntil([&] { return position().z > 20; }, 900));
  EXPECT_FLOAT_EQ(player->EnvironmentSpeed(), 1);
  EXPECT_FLOAT_EQ(lowest, -3);
}

TEST_F(TriggersTest, RiderFallingBackOntoASpringIsLaunchedAgainAndNeverLands) {
  auto* spring = Slab("Spring", 30, 40, 0.5f)->AddComponent<SpringS>();
  spring->force = 8;
  spring->sound = "Sounds/spring";
  PlaceOnLane(35, 2);
  // The rider must have lost the ground before counting starts, or contact left from the earlier
  // placement would count as a landing.
  ASSERT_TRUE(FramesUntil([&] { return !player->HasGroundContact(); }, 30));
  int launches = 0;
  bool everGrounded = false;
  float last = player->FallVelocity();
  for (int i = 0; i < 400; ++i) {
    Frames(1);
    // A launch is a change from falling to rising between two frames; a rider who keeps rising is
    // not counted again.
    if (last < 0 && player->FallVelocity() > 0) ++launches;
    last = player->FallVelocity();
    everGrounded = everGrounded || player->HasGroundContact();
  }
  // The second launch is the one that matters, as it needs the rider to fall back onto the spring.
  EXPECT_GE(launches, 2);
  EXPECT_FALSE(everGrounded);
  EXPECT_GT(position().y, 0.5f);
}

TEST_F(TriggersTest, SpringBombLaunchesVanishesAndIsBackAfterARevive) {
  engine::SceneObject* bombObject = Volume("Bomb", {kLane, 1, 0}, {4, 2, 4});
  // The animation is present on purpose, so the empty anim checked below is the bomb's own choice
  // and not a lack of anything to find.
  bombObject->AddComponent<KodoExtension::Animation::SpringAnimation>();
  auto* bomb = bombObject->AddComponent<SpringBombS>();
  bomb->force = 12;
  Frames(1);
  PlaceOnLane(0);
  ASSERT_TRUE(FramesUntil([&] { return player->FallVelocity() > 0; }, 5));
  EXPECT_NEAR(player->FallVelocity(), 12, 1);
  EXPECT_FALSE(bomb->sceneObject().activeSelf());
  EXPECT_EQ(bomb->anim.Get(), nullptr) << "a bomb does not squash";
  player->Die(false);
  player->Revive();
  // The bomb object was inactive until now, so it is the player's revive that brings it back.
  EXPECT_TRUE(bomb->sceneObject().activeSelf());
}

// The parameter tells whether the rider is shielded, and the same steps run once for each value.
class TrapTest : public TriggersTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TrapTest, DisappearingTrapStrikesEvenAShieldedRiderAndIsBackAfterTheRevive) {
  const bool shielded = GetParam();
  auto* trap = Volume("Trap", {kLane, 1, 0}, {4, 2, 4})->AddComponent<TrapS>();
  trap->disapearAfterAffect = true;
  auto* lasting = Volume("Lasting", {kLane, 1, 20}, {4, 2, 4})->AddComponent<TrapS>();
  Frames(1);
  player->ToggleShield(shielded);
  PlaceOnLane(0);
  Frames(2);
  // The shield decides only whether the rider survives; the trap is used up in both cases.
  EXPECT_EQ(player->IsAlive(), shielded);
  EXPECT_FALSE(trap->sceneObject().activeSelf());
  // Called for the shielded rider too, who never died, since the trap's return hangs on the revive
  // and not on a death.
  player->Revive();
  EXPECT_TRUE(trap->sceneObject().activeSelf());

  PlaceOnLane(20);
  Frames(2);
  EXPECT_EQ(player->IsAlive(), shielded);
  EXPECT_TRUE(lasting->sceneObject().activeSelf()) << "without disapearAfterAffect the trap stays";
}

INSTANTIATE_TEST_SUITE_P(Shield, TrapTest, ::testing::Bool());

TEST_F(TriggersTest, HiddenTrapShowsItselfWhenItStrikesAndAnInactiveOneDoesNothing) {
  auto hidden = [&](const std::string& name, float z, bool active) {
    auto* t = Volume(name, {kLane, 1, z}, {4, 2, 4})->AddComponent<HiddenTrapS>();
    t->isActive = active;
    // The effect is a separate object that starts active; the first frame has to hide it for both
    // traps, armed or not.
    t->effect = engine::SceneObject::Create(name + "Effect");
    return t;
  };
  HiddenTrapS* dormant = hidden("Dormant", 0, false);
  HiddenTrapS* armed = hidden("Armed", 20, true);
  Frames(1);
  EXPECT_FALSE(dormant->effect->activeSelf());
  EXPECT_FALSE(armed->effect->activeSelf());
  // The dormant trap comes first because the armed one kills the rider.
  PlaceOnLane(0);
  Frames(2);
  EXPECT_TRUE(player->IsAlive());
  EXPECT_FALSE(dormant->effect->activeSelf());
  PlaceOnLane(20);
  Frames(2);
  EXPECT_FALSE(player->IsAlive());
  EXPECT_TRUE(armed->effect->activeSelf());
}

TEST_F(TriggersTest, ForceZonePushesAlongItsForwardAxisAndHoldsTheRiderUp) {
  engine::SceneObject* wind = Volume("Wind", {kLane, 3, 0}, {10, 4, 10});
  wind->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));  // forward is +x
  auto* zone = wind->AddComponent<EnvironmentForceS>();
  zone->constForce = 10;
  zone->removePlayerGravity = true;
  PlaceOnLane(0, 3);
  Frames(32);
  // The turned zone pushes along x, so the z part has to stay at zero; a push along the world's z
  // axis would fail here.
  EXPECT_GT(player->EnvironmentForce().x, 0.5f);
  EXPECT_NEAR(player->EnvironmentForce().z, 0, 1e-3f);
  EXPECT_FLOAT_EQ(player->FallVelocity(), 0);
  EXPECT_GT(position().y, 2.5f) << "held up";

  // A collider without the "Player" tag is not the player, whatever it carries.
  player->sceneObject().SetTag("Untagged");
  // Adding the opposite cancels the force gathered so far. If x is still 0 four frames later, the
  // zone has stopped pushing, and the negative fall velocity shows that gravity is back.
  player->AddEnvironmentForce(-player->EnvironmentForce());
  Frames(4);
  EXPECT_FLOAT_EQ(player->EnvironmentForce().x, 0);
  EXPECT_LT(player->FallVelocity(), 0);
  player->sceneObject().SetTag("Player");
}

TEST_F(TriggersTest, MovingZoneCarriesThePlayerWhileInsideOnly) {
  engine::SceneObject* platform = engine::SceneObject::Create("Platform");
  auto* zone = Volume("Carrier", {kLane, 1, 0}, {4, 2, 4})->AddComponent<MovingZoneS>();
  // With no objectParent set, the zone's own transform is the carrier.
  EXPECT_EQ(&zone->ObjectParent(), &zone->transform());
  zone->objectParent = &platform->transform();
  PlaceOnLane(0);
  Frames(2);
  EXPECT_EQ(player->transform().parent(), &platform->transform());
  PlaceOnLane(20);
  Frames(2);
  EXPECT_EQ(player->transform().parent(), nullptr) << "back at the root without a gameplay manager";
}

TEST_F(TriggersTest, AdButtonPressesInAsksForTheRewardAndComesBackOut) {
  engine::SceneObject::Create("Ads")->AddComponent<API::Ads::AdManager>();
  std::string location;
  // The handler writes to a local variable, so it must be unsubscribed before the test returns.
  auto token = API::Ads::AdManager::OnCallShowAds.Subscribe(
      [&](const std::string&, const std::string& where, bool) { location = where; });
  engine::SceneObject* trigger = Volume("AdButton", {kLane, 1, 0}, {4, 2, 4});
  engine::SceneObject* button = engine::SceneObject::Create("Button");
  button->transform().SetParent(&trigger->transform(), false);
  // 0.3 is neither the start height of 0.5 nor the pressed height of 0, so the reset at the first
  // frame can be seen.
  button->transform().SetLocalPosition({0, 0.3f, 0});
  auto* ad = trigger->AddComponent<WatchAdsTriggerS>();
  ad->button = &button->transform();
  ad->startPos = {0, 0.5f, 0};
  ad->clickPos = {0, 0, 0};
  ad->timeDo = 0.25f;
  ad->ID = "bike";
  int granted = 0;
  ad->OnWatchSucess = [&] { ++granted; };
  Frames(20);
  EXPECT_NEAR(button->transform().localPosition().y, 0.5f, 1e-4f) << "reset at the first frame";

  PlaceOnLane(0);
  // The first 8 frames end before the 0.25 s press is done, and the 12 that follow carry it past
  // the end.
  Frames(8);
  EXPECT_EQ(granted, 0) << "the reward waits for the press";
  Frames(12);
  EXPECT_NEAR(button->transform().localPosition().y, 0, 1e-4f);
  EXPECT_EQ(granted, 1);
  // The ad location is "get_" followed by the ID.
  EXPECT_EQ(location, "get_bike");

  PlaceOnLane(20);
  Frames(20);
  EXPECT_NEAR(button->transform().localPosition().y, 0.5f, 1e-4f);
  // The button rises again on leaving, and the way back grants nothing more.
  EXPECT_EQ(granted, 1);
  API::Ads::AdManager::OnCallShowAds.Unsubscribe(token);
}

TEST_F(TriggersTest, RestartTriggerOffersTheRestartConfirmation) {
  Volume("Restart", {kLane, 1, 0}, {4, 2, 4})->AddComponent<RestartTriggerS>();
  PlaceOnLane(0);
  Frames(2);
  auto* confirm = KodoExtension::GUI::GUIController::Ins()->GetGUI<RestartGameGUIS>();
  ASSERT_NE(confirm, nullptr);
  EXPECT_TRUE(confirm->sceneObject().activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0) << "it pauses until answered";
}

TEST_F(TriggersTest, SpiralSortStacksAndTurnsTheSteps) {
  engine::SceneObject* spiral = engine::SceneObject::Create("Spiral");
  for (int i = 0; i < 3; ++i) {
    engine::SceneObject::Create("Step")->transform().SetParent(&spiral->transform(), false);
  }
  auto* sort = spiral->AddComponent<SpiralSortS>();
  sort->stepHeight = 0.5f;
  sort->stepAngle = 30;
  sort->Sort();
  const engine::Transform* third = spiral->transform().GetChild(2);
  // A step's place follows from its child index: the third has index 2, so its height is 2 * 0.5 =
  // 1 and its angle 2 * 30 = 60 degrees, while the first stays at 0.
  EXPECT_NEAR(third->localPosition().y, 1.0f, 1e-5f);
  EXPECT_NEAR(third->localEulerAngles().y, 60, 1e-3f);
  EXPECT_NEAR(spiral->transform().GetChild(0)->localPosition().y, 0, 1e-6f);
}

}  // namespace
}  // namespace level_test
