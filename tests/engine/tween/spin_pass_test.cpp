// Steady spinners are stepped in a pass of their own. Whatever is done to them mid-way (pause, time
// scale, a handle's look, restart, kill, their target going, a tween before them reading them) they
// must give what the general way gives, to the bit: each spinner here has a twin with an update
// callback, which keeps the twin on the general way.
#include <cstring>
#include <functional>

#include "engine/core/time.h"
#include "tween_fixture.h"

using namespace engine;
using tween_test::TweenFixture;

namespace {

bool Same(Quaternion a, Quaternion b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// One way of the two: the spinners and their targets, between two watchers that read them in their
// update callbacks (one made before them, one after).
struct Way {
  std::vector<Transform*> spun;
  std::vector<Tween> spins;
  std::vector<SceneObject*> owners;
  std::vector<Quaternion> seen;  // what the watchers read, frame after frame
};

void Watch(Way& w) {
  Tweens::DelayedCall(1e6f, [] {}).OnUpdate([&w] {
    for (const Transform* t : w.spun) w.seen.push_back(t->localRotation());
  });
}

void Make(Way& w, bool general, const std::function<Transform*(const char*)>& newTransform) {
  Watch(w);
  struct Kind {
    Vector3 turn;
    float seconds;
    bool realTime;
    int loops;
    LoopType type;
  };
  const Kind kinds[] = {
      {{0, 360, 0}, 1.6f, true, -1, LoopType::Restart},    // a coin
      {{0, 0, -360}, 0.5f, false, -1, LoopType::Restart},  // an icon, on game time
      {{90, 0, 0}, 0.7f, false, -1, LoopType::Yoyo},
      {{0, 45, 0}, 0.3f, false, 40, LoopType::Incremental},
      {{0, -360, 0}, 2.2f, true, -1, LoopType::Restart},  // its target goes mid-way
  };
  for (const Kind& k : kinds) {
    Transform* t = newTransform("spun");
    t->SetLocalRotation(Quaternion::Euler({10, 20, 30}));
    SceneObject* owner = SceneObject::Create("owner");
    Tween spin = Tweens::LocalRotate(t, k.turn, k.seconds, RotateMode::LocalAxisAdd)
                     .SetEase(Ease::Linear)
                     .SetLoops(k.loops, k.type)
                     .SetUpdate(k.realTime)
                     .SetTarget(owner);
    if (general) spin.OnUpdate([] {});
    w.spun.push_back(t);
    w.spins.push_back(spin);
    w.owners.push_back(owner);
  }
  Watch(w);
}

using SpinPassTest = TweenFixture;

TEST_F(SpinPassTest, SpinnersGiveTheGeneralWaysValuesWhateverIsDoneToThem) {
  Way spun, general;
  const auto newTransform = [this](const char* name) { return NewTransform(name); };
  Make(spun, false, newTransform);
  Make(general, true, newTransform);
  unsigned seed = 777;
  for (int frame = 0; frame < 1500; ++frame) {
    seed = seed * 1103515245u + 12345u;
    const float step = frame % 211 == 0 ? 0 : 0.004f + static_cast<float>((seed >> 16) % 1000) * 3e-5f;
    for (Way* w : {&spun, &general}) {
      if (frame == 100) w->spins[1].Pause();
      if (frame == 160) w->spins[1].Play();
      if (frame == 250) (void)w->spins[0].Elapsed(true);  // a look through the handle
      if (frame == 400) w->spins[2].Restart();
      if (frame == 700) w->spins[3].Kill();
      if (frame == 800) SceneObject::Destroy(w->owners[4]);
      if (frame == 900) w->spins[0].Kill(true);
    }
    if (frame == 300) Time::SetTimeScale(0.37f);
    if (frame == 500) Time::SetTimeScale(0);
    if (frame == 560) Time::SetTimeScale(1.5f);
    rt.Frame(step);
    for (std::size_t i = 0; i < spun.spun.size(); ++i) {
      ASSERT_TRUE(Same(spun.spun[i]->localRotation(), general.spun[i]->localRotation()))
          << "spinner " << i << ", frame " << frame;
    }
  }
  ASSERT_EQ(spun.seen.size(), general.seen.size());
  for (std::size_t i = 0; i < spun.seen.size(); ++i) {
    ASSERT_TRUE(Same(spun.seen[i], general.seen[i])) << "read " << i;
  }
  for (std::size_t i = 0; i < spun.spins.size(); ++i) {
    EXPECT_EQ(spun.spins[i].IsActive(), general.spins[i].IsActive()) << "spinner " << i;
  }
  EXPECT_FALSE(spun.spins[4].IsActive());  // its target went
  EXPECT_TRUE(spun.spins[1].IsActive());
  EXPECT_TRUE(errors.empty());
}

}  // namespace
