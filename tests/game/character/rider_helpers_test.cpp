// The small helpers of the rider: hidden bones, hand and pedal followers, the particle switch.
#include <vector>

#include "character_fixture.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "game/character/hand_aim_point.h"
#include "game/character/override_bone.h"
#include "game/character/particle_player.h"
#include "game/character/pedal_keep_rotation.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

using RiderHelpersTest = CharacterTest;

// Zero scale is what hides the bone. It has to be written again each frame, because setting it
// once would be undone by the next pose.
TEST_F(RiderHelpersTest, AnOverriddenBoneStaysHiddenWhateverTheAnimationDoesDuringTheFrame) {
  auto* bone = engine::SceneObject::Create("Hat");
  bone->AddComponent<OverrideBone>();
  Frames(1);
  EXPECT_EQ(bone->transform().localScale(), Vector3::Zero());
  bone->transform().SetLocalScale(Vector3::One());  // posed by the animation
  Frames(1);
  EXPECT_EQ(bone->transform().localScale(), Vector3::Zero());
}

TEST_F(RiderHelpersTest, HandsTakeTheirPointsPlacementPedalsOnlyItsPosition) {
  auto* grip = engine::SceneObject::Create("Grip");
  grip->transform().SetPosition({1, 2, 3});
  grip->transform().SetEulerAngles({0, 45, 0});
  // The hand starts without a point, while the pedal gets its target before the first frame. That
  // one frame therefore checks both an idle hand and a working pedal.
  auto* hand = engine::SceneObject::Create("Hand")->AddComponent<HandAimPoint>();
  auto* pedal = engine::SceneObject::Create("Pedal")->AddComponent<PedalKeepRotation>();
  pedal->follow = &grip->transform();
  Frames(1);
  EXPECT_EQ(hand->transform().position(), Vector3::Zero());  // no point to follow
  hand->FollowPoint = &grip->transform();
  Frames(1);
  // The follower's placement is computed in floating point, so position and angle are compared
  // within a small tolerance.
  EXPECT_LT(Vector3::Distance(hand->transform().position(), {1, 2, 3}), 1e-5f);
  EXPECT_LT(Quaternion::Angle(hand->transform().rotation(), Quaternion::Euler(0, 45, 0)), 0.1f);
  EXPECT_LT(Vector3::Distance(pedal->transform().position(), {1, 2, 3}), 1e-5f);
  // The grip is turned by 45 degrees, so an identity rotation here shows that the pedal took the
  // position and left the turn.
  EXPECT_LT(Quaternion::Angle(pedal->transform().rotation(), Quaternion::Identity()), 0.1f);
}

// The parent chain is moved, turned and scaled so that a follower which mixes up local and world
// space misses its target.
TEST_F(RiderHelpersTest, APedalStaysOnItsCrankEndWhereverTheCrankHangsAndHowEverTheBikeMoves) {
  auto* bike = engine::SceneObject::Create("Bike");
  auto* frame = engine::SceneObject::Create("Frame", bike);
  frame->transform().SetLocalPosition({0, 1, 0});
  // The scale applies to everything below the frame: the crank's local height of -0.72 puts it at
  // 1 - 1.5 * 0.72 = -0.08 in the bike's space.
  frame->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
  auto* crank = engine::SceneObject::Create("Pedal", frame);
  crank->transform().SetLocalPosition({0, -0.72f, 0});
  auto* end = engine::SceneObject::Create("LeftCrank", crank);
  end->transform().SetLocalPosition({-0.1f, 0, 0.17f});
  auto* deep = engine::SceneObject::Create("Deep", end);
  deep->transform().SetLocalPosition({0, 0.2f, 0});
  // Uneven scale stretches the child's offset per axis: (0.3, 0.1, -0.2) becomes (0.6, 0.1, -0.6)
  // before Deep's own position is added.
  deep->transform().SetLocalScale({2, 1, 3});
  auto* deepEnd = engine::SceneObject::Create("End", deep);
  deepEnd->transform().SetLocalPosition({0.3f, 0.1f, -0.2f});
  auto* elsewhere = engine::SceneObject::Create("Elsewhere");
  elsewhere->transform().SetLocalPosition({5, 0, 0});
  elsewhere->transform().SetLocalEulerAngles({0, 30, 0});
  // The bike's own layout (the crank end under a sibling), one further down under scaled parts, and one
  // in another tree.
  struct Case {
    const char* what;
    engine::Transform* follow;
  };
  const Case cases[] = {{"crank end", &end->transform()},
                        {"deeper", &deepEnd->transform()},
                        {"another tree", &elsewhere->transform()}};
  std::vector<PedalKeepRotation*> feet;
  for (const Case& c : cases) {
    // Each foot hangs under the frame, not under the target it follows, so the target's movement
    // reaches it only through the component.
    auto* foot = engine::SceneObject::Create(c.what, frame)->AddComponent<PedalKeepRotation>();
    foot->follow = c.follow;
    feet.push_back(foot);
  }
  // The crank makes a quarter turn per step while the bike moves and turns as well. On step 2 the
  // bike stands at x = 2 with a yaw of 80 degrees, the crank is at -180 degrees and the separate
  // target has risen to 1.
  for (int frameIndex = 0; frameIndex < 4; ++frameIndex) {
    bike->transform().SetPosition({1.0f * frameIndex, 0, 2});
    bike->transform().SetEulerAngles({0, 40.0f * frameIndex, 10});
    crank->transform().SetLocalEulerAngles({-90.0f * frameIndex, 0, 0});
    elsewhere->transform().SetLocalPosition({5, 0.5f * frameIndex, 0});
    Frames(1);
    for (std::size_t i = 0; i < feet.size(); ++i) {
      EXPECT_LT(Vector3::Distance(feet[i]->transform().position(), cases[i].follow->position()), 1e-5f)
          << cases[i].what << " on frame " << frameIndex;
      // Exact equality, and local to the frame: the foot turns along with the bike but takes none
      // of the crank's rotation.
      EXPECT_EQ(feet[i]->transform().localRotation(), Quaternion::Identity()) << cases[i].what;
    }
  }
}

// A one-shot burst of five that ends within a second.
engine::ParticleSystem* ShortBurst(engine::SceneObject& o) {
  // With a rate of zero the burst is the only source of particles, and playOnAwake is off so that
  // the tests decide when it starts. Particles live for half a second, so the count returns to
  // zero between runs.
  auto* p = o.AddComponent<engine::ParticleSystem>();
  p->Stop(true);
  p->playOnAwake = false;
  p->looping = false;
  p->duration = 1;
  p->rateOverTime = 0;
  p->startLifetime = {0.5f, 0.5f};
  p->bursts = {{0, 5, 1, 0}};
  return p;
}

// The player remembers that it was asked to play, and that memory is separate from whether the
// effect still runs.
TEST_F(RiderHelpersTest, PlayingEveryFrameStartsTheEffectOnce) {
  auto* o = engine::SceneObject::Create("Trail");
  engine::ParticleSystem* effect = ShortBurst(*o);
  auto* player = o->AddComponent<ParticlePlayer>();
  EXPECT_EQ(player->particle.Get(), effect);  // found on its own object
  int starts = 0;
  int last = 0;
  // 180 frames at 1/60 are three seconds, well past the one-second effect, so a restart caused by
  // a repeated Play would show as a second rise.
  for (int frame = 0; frame < 180; ++frame) {
    player->Play();
    rt.Frame(1.0f / 60);
    // A start is seen as a rise in the particle count, from 0 to 5. The later fall as particles
    // die is not counted.
    if (effect->particleCount() > last) ++starts;
    last = effect->particleCount();
  }
  EXPECT_EQ(starts, 1);
  EXPECT_FALSE(effect->isPlaying());  // ran its course; asking again did not restart it
  EXPECT_TRUE(player->isPlaying);

  // Stop clears the player's memory, so the next Play is a new request and the burst appears
  // again.
  player->Stop();
  player->Play();
  rt.Frame(1.0f / 60);
  EXPECT_EQ(effect->particleCount(), 5);
}

TEST_F(RiderHelpersTest, StopOnlyStopsWhatThisPlayerStarted) {
  auto* o = engine::SceneObject::Create("Trail");
  engine::ParticleSystem* effect = ShortBurst(*o);
  auto* player = o->AddComponent<ParticlePlayer>();
  effect->Play();  // started by someone else
  // The player has not been asked to play yet, so its Stop must leave an effect that was started
  // directly alone.
  player->Stop();
  EXPECT_TRUE(effect->isPlaying());
  player->Play();
  player->Stop();
  EXPECT_FALSE(effect->isPlaying());
  EXPECT_FALSE(player->isPlaying);

  // The capture has to exist before the component is added, because the error is expected at that
  // moment and not at the first Play.
  testing_support::LogCapture errors;
  auto* empty = engine::SceneObject::Create("Empty")->AddComponent<ParticlePlayer>();
  EXPECT_TRUE(errors.HasError({"ParticlePlayer", "Empty", "no ParticleSystem"}));
  // Without an effect, Play still records the request and must not crash.
  empty->Play();
  EXPECT_TRUE(empty->isPlaying);
}

}  // namespace
