// Coins and gift points on a course ridden by the authored player: collected once, restored by the
// pool, prizes granted through the point and hidden however they are taken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/analytics/firebase_logger.h"
#include "engine/assets/instantiate.h"
#include "engine/math/mathf.h"
#include "engine/physics/sphere_collider.h"
#include "game/booster/booster_manager_s.h"
#include "game/booster/get_booster_point_s.h"
#include "game/datas/data_manager_s.h"
#include "game/datas/skin_data.h"
#include "game/level/pickups/coin_s.h"
#include "game/level/pickups/get_skin_point_s.h"
#include "game/player/player_fixture.h"
#include "kodo/audio/audio_manager.h"
#include "kodo/pool/pool_objects.h"

namespace {

using engine::Vector3;
using KodoExtension::Audio::AudioManager;

// Sets pickups on a straight lane, moves the player into them for a few simulated frames and
// checks what is shown, paid, played and reported. Volume makes the trigger, Point adds the child
// objects a gift point needs, and RideThrough supplies the contact. Component fields are filled in
// after AddComponent but before the next frame, because points settle their state on their first
// frame. Riding into a gift point only offers the prize, so the tests call Get themselves to stand
// for a watched ad. The skin tests build on the same fixture and share one skin asset between
// several points.
constexpr float kLane = 0;  // the flat lane of the course

class PickupsTest : public player_test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    // An audio manager that already exists is reused, so the sound counters read by the tests
    // belong to the instance that plays.
    audio = AudioManager::Ins();
    if (!audio) audio = engine::SceneObject::Create("Audio")->AddComponent<AudioManager>();
    boosters = engine::SceneObject::Create("Boosters")->AddComponent<BoosterManagerS>();
    // Each event is flattened to its name followed by its string parameters, as in "use_booster
    // id=fly placement=map". Parameters of other types are dropped, so expected texts must not
    // mention them.
    events_ = API::LogEvent::FirebaseLogger::OnLogEventCalled.Subscribe(
        [this](const std::string& name, const std::vector<API::LogEvent::Parameter>& params) {
          std::string text = name;
          for (const auto& p : params) {
            if (const auto* s = std::get_if<std::string>(&p.value)) text += " " + p.name + "=" + *s;
          }
          analytics.push_back(text);
        });
  }
  void TearDown() override {
    // The event is static and its handler captures this fixture, so it has to be detached before
    // the fixture goes away.
    API::LogEvent::FirebaseLogger::OnLogEventCalled.Unsubscribe(events_);
    PlayerFixture::TearDown();
  }

  /// A trigger sphere of 1 m radius standing 1 m over the ground, holding a `T`.
  template <class T>
  T* Volume(const std::string& name, Vector3 at) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    // The centre is raised by the radius, so the sphere spans heights 0 to 2 m over the given spot
    // and a rider on the ground passes through it.
    o->transform().SetPosition(at + Vector3{0, 1, 0});
    auto* sphere = o->AddComponent<engine::SphereCollider>();
    sphere->radius = 1;
    sphere->isTrigger = true;
    return o->AddComponent<T>();
  }
  template <class T>
  T* Point(const std::string& name, Vector3 at) {
    T* p = Volume<T>(name, at);
    engine::SceneObject* main = engine::SceneObject::Create(name + "Main");
    // The trigger stays on the point itself, with main below it and the model parent below main,
    // so switching main off also takes the preview out of view.
    main->transform().SetParent(&p->transform(), false);
    p->main = main;
    engine::SceneObject* model = engine::SceneObject::Create(name + "Model");
    model->transform().SetParent(&main->transform(), false);
    p->modelParent = &model->transform();
    return p;
  }
  void RideThrough(Vector3 at) {
    Place(at + Vector3{0, 0.1f, 0});
    Frames(3);
    // The rider is put far down the lane and given two frames there, so that a later ride to the
    // same spot counts as a new entry.
    Place({kLane, 0.1f, 150});
    Frames(2);
  }
  bool Sent(const std::string& event) const {
    for (const std::string& e : analytics) {
      // The whole text has to match, including the order of the parameters.
      if (e == event) return true;
    }
    return false;
  }

  AudioManager* audio = nullptr;
  BoosterManagerS* boosters = nullptr;
  std::vector<std::string> analytics;

 private:
  engine::Subscription events_;
};

TEST_F(PickupsTest, CoinIsCollectedOnceAndShownAgainWhenThePoolHandsItOut) {
  CoinS* prototype = Volume<CoinS>("Coin", {kLane, 0, 40});
  prototype->collectSound = "Audio/coin";
  prototype->rewardValue = 5;
  // The prototype is switched off so that it serves only as a source of copies and cannot be
  // collected itself.
  prototype->sceneObject().SetActive(false);
  DataManagerS::SetCoin(10);
  auto& pool = *KodoExtension::PoolObjects::Ins();
  // The pool is given the final position, so the 1 m of height that Volume adds is written out
  // here.
  const Vector3 at{kLane, 1, 30};
  CoinS* coin = pool.Spawn(prototype, at);
  ASSERT_NE(coin, nullptr);
  player->soundConfigs = {};  // the rider's own landings would count as sounds too
  // Sounds are compared with this count, so whatever was played during set-up does not matter.
  const int before = audio->sfxPlayed();

  RideThrough({kLane, 0, 30});
  EXPECT_FALSE(coin->sceneObject().activeSelf());
  EXPECT_EQ(audio->sfxPlayed(), before + 1);
  EXPECT_EQ(audio->lastSfx(), "Audio/coin");
  // 10 coins at the start plus a reward of 5.
  EXPECT_EQ(DataManagerS::Coin(), 15);
  RideThrough({kLane, 0, 30});  // nothing left to touch
  EXPECT_EQ(audio->sfxPlayed(), before + 1);
  EXPECT_EQ(DataManagerS::Coin(), 15);

  // The stage's objects placed anew: the same coin back in place, and collectable again.
  coin->Recycle();
  CoinS* again = pool.Spawn(prototype, at);
  // Identity matters here: the pool must hand back the recycled object, otherwise a fresh coin
  // would hide a failure to reset.
  ASSERT_EQ(again, coin);
  EXPECT_TRUE(again->sceneObject().activeInHierarchy());
  Frames(2);
  RideThrough({kLane, 0, 30});
  EXPECT_FALSE(again->sceneObject().activeSelf());
  EXPECT_EQ(audio->sfxPlayed(), before + 2);
  EXPECT_EQ(DataManagerS::Coin(), 20);
}

TEST_F(PickupsTest, CoinTouchedByAnythingButThePlayerStays) {
  CoinS* coin = Volume<CoinS>("Coin", {kLane, 0, 60});
  coin->collectSound = "Audio/coin";
  engine::SceneObject* crate = Box("Crate", {kLane, 4, 60}, {0.5f, 0.5f, 0.5f});
  crate->AddComponent<engine::Rigidbody>();
  Frames(120);  // falls through the coin onto the lane
  // The crate has to end below the coin's centre at 1 m; without this the test would also pass if
  // the crate had never reached the coin.
  EXPECT_LT(crate->transform().position().y, 1);
  EXPECT_TRUE(coin->sceneObject().activeSelf());
}

TEST_F(PickupsTest, BoosterPointRunsItsBoosterOnTheMapAndHides) {
  auto* point = Point<GetBoosterPointS>("FlyPoint", {kLane, 0, 30});
  point->booster = engine::AssetRef<BoosterS>("Datas/Boosters/fly");
  Frames(1);
  EXPECT_EQ(point->ID(), "fly");
  EXPECT_EQ(point->Price(), 0);

  // Riding in offers the prize; without the ad nothing is granted.
  RideThrough({kLane, 0, 30});
  // Contact alone ends in a logged refusal, so the point stays visible and no booster is running
  // yet.
  EXPECT_TRUE(Logged("gift \"fly\" not offered"));
  EXPECT_TRUE(point->IsShown());
  EXPECT_TRUE(boosters->ActiveBoosters().empty());

  point->Get();  // the ad paid out
  EXPECT_TRUE(Sent("use_booster id=fly placement=map"));
  EXPECT_TRUE(boosters->IsUsing(point->booster.Get()));
  EXPECT_FALSE(point->IsShown());
  // Hidden for good, also once the booster has run out.
  Frames(static_cast<int>((point->booster->TimeUse + 1) / player_test::kStep));
  EXPECT_FALSE(boosters->IsUsing(point->booster.Get()));
  EXPECT_FALSE(point->IsShown());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PickupsTest, BoosterStartedElsewhereHidesOnlyPointsOfThatBooster) {
  auto* fly = Point<GetBoosterPointS>("Fly", {kLane, 0, 30});
  fly->booster = engine::AssetRef<BoosterS>("Datas/Boosters/fly");
  auto* shield = Point<GetBoosterPointS>("Shield", {kLane, 0, 40});
  shield->booster = engine::AssetRef<BoosterS>("Datas/Boosters/shield");
  Frames(1);
  // The booster is started without touching either point, so they can only learn of it from the
  // manager.
  boosters->UseBooster(fly->booster.Get(), "button");
  EXPECT_FALSE(fly->IsShown());
  EXPECT_TRUE(shield->IsShown());
  // A point that arrives while the booster runs hides at its first frame.
  const std::size_t ticking = rt.scene().frameTickCount();
  auto* late = Point<GetBoosterPointS>("LateFly", {kLane, 0, 50});
  late->booster = engine::AssetRef<BoosterS>("Datas/Boosters/fly");
  Frames(1);
  EXPECT_FALSE(late->IsShown());
  // Points wait for news of boosters: none of them ticks.
  EXPECT_EQ(rt.scene().frameTickCount(), ticking);
}

class SkinPointTest : public PickupsTest {
 protected:
  // Points given the same path refer to the same skin, so owning it through one of them is seen by
  // the others.
  GetSkinPointS* SkinPoint(const std::string& name, const std::string& skin, float z) {
    auto* p = Point<GetSkinPointS>(name, {kLane, 0, z});
    p->shopData = engine::AssetRef<ShopDataS>(skin);
    return p;
  }
  static constexpr const char* kScout = "Datas/Skins/arctic_scout";
  static constexpr const char* kPunk = "Datas/Skins/cyber_punk";
};

TEST_F(SkinPointTest, ShowsAPreviewAndGivesTheSkinForGood) {
  GetSkinPointS* point = SkinPoint("Scout", kScout, 30);
  Frames(1);
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_TRUE(point->IsShown());
  ASSERT_EQ(point->modelParent->childCount(), 1);
  EXPECT_EQ(point->modelParent->GetChild(0)->localScale(), (Vector3{1, 1, 1}));
  EXPECT_EQ(point->Price(), point->shopData->Price);

  point->Get();
  EXPECT_TRUE(point->shopData->IsOwned());
  EXPECT_TRUE(point->shopData->IsUsing());
  EXPECT_FALSE(point->IsShown());
}

/// Local poses of a model's bones, depth first.
void CollectPose(const engine::Transform& t, std::vector<std::vector<float>>& out) {
  const Vector3 p = t.localPosition(), s = t.localScale();
  const engine::Quaternion q = t.localRotation();
  // Position, rotation and scale make ten numbers per bone. A parent is written before its
  // children, so equal indices mean the same bone in two copies of one model.
  out.push_back({p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z});
  for (int i = 0; i < t.childCount(); ++i) CollectPose(*t.GetChild(i), out);
}

TEST_F(SkinPointTest, PreviewStandsInThePoseOfAnIdleRiderWithoutTicking) {
  // One frame passes before counting, so that start-up work of the scene is not mistaken for
  // ticking by the preview.
  Frames(1);
  const std::size_t frame = rt.scene().frameTickCount(), late = rt.scene().lateTickCount();
  GetSkinPointS* point = SkinPoint("Scout", kScout, 30);
  Frames(1);
  ASSERT_EQ(point->modelParent->childCount(), 1);
  EXPECT_EQ(rt.scene().frameTickCount(), frame);
  EXPECT_EQ(rt.scene().lateTickCount(), late);
  // The same model left to animate at rest holds the same pose.
  const engine::SceneObject* model = rt.resources().LoadTemplate("Models/Skins/arctic_scout");
  ASSERT_NE(model, nullptr);
  engine::SceneObject* animated = engine::Instantiate(*model);
  Frames(30);
  // Proves that the comparison copy really is being animated; otherwise two untouched models would
  // be compared.
  EXPECT_GT(rt.scene().lateTickCount(), late);
  std::vector<std::vector<float>> still, moving;
  CollectPose(*point->modelParent->GetChild(0), still);
  CollectPose(animated->transform(), moving);
  still.front() = moving.front() = {};  // the roots stand in different places
  // The comparison is exact, without a tolerance, so the preview must hold the very values the
  // animation produces.
  EXPECT_EQ(still, moving);
}

TEST_F(SkinPointTest, OwningTheSkinAnywhereHidesEveryPointOfIt) {
  GetSkinPointS* a = SkinPoint("ScoutA", kScout, 30);
  GetSkinPointS* b = SkinPoint("ScoutB", kScout, 40);
  GetSkinPointS* other = SkinPoint("Punk", kPunk, 50);
  Frames(1);
  // Ownership is gained away from the points, and both scout points have to react although neither
  // one granted it.
  a->shopData->Own("shop");
  EXPECT_FALSE(a->IsShown());
  EXPECT_FALSE(b->IsShown());
  EXPECT_TRUE(other->IsShown());

  // A point of an owned skin is hidden from the start and shows no preview.
  GetSkinPointS* late = SkinPoint("ScoutLate", kScout, 60);
  Frames(1);
  EXPECT_FALSE(late->IsShown());
  EXPECT_EQ(late->modelParent->childCount(), 0);
}

TEST_F(SkinPointTest, EnteringUnlocksWithoutOwningAndANonSkinIsReported) {
  GetSkinPointS* point = SkinPoint("Scout", kScout, 30);
  GetSkinPointS* wrong = SkinPoint("Board", "Datas/Boards/city_bike", 40);
  Frames(1);
  // Exactly one error is expected: the board is rejected, and the valid skin point next to it adds
  // none.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().find("Datas/Boards/city_bike"), std::string::npos) << errors.front();
  EXPECT_NE(errors.front().find("not a SkinDataS"), std::string::npos) << errors.front();
  EXPECT_EQ(wrong->modelParent->childCount(), 0);

  // The entry is called directly, so no ride or ad is involved; it unlocks the skin but must leave
  // it unowned and the point visible.
  point->OnPlayerEnter();
  EXPECT_TRUE(point->shopData->IsUnlocked());
  EXPECT_FALSE(point->shopData->IsOwned());
  EXPECT_TRUE(point->IsShown());
}

}  // namespace
