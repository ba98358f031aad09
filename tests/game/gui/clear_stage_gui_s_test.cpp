/*
 * Drives the stage-clear screen with hand-built rewards and checks what it shows, what it stores
 * and how it closes. The fixture puts a write-counting store under a bare scene and records ad
 * placements, logged events and rating prompts through static events. Rewards carry progress that
 * was settled beforehand, so the screen has to display them without writing, however often it is
 * shown. Opening it stops game time, so the bar has to move on real time, and closing it resumes
 * the clock and brings the play screen back. Claiming a skin goes through the ad manager and
 * grants nothing without a finished ad.
 */
#include "game/gui/clear_stage_gui_s.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/ads/ad_manager.h"
#include "api/analytics/firebase_logger.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/store/memory_settings_store.h"
#include "game/datas/app_remote_datas_s.h"
#include "game/datas/data_manager_s.h"
#include "game/gui/play_gui_s.h"
#include "game/install.h"
#include "game/managers/gameplay_manager_s.h"
#include "kodo/core/game_extensions.h"
#include "kodo/gui/gui_controller.h"

namespace {

using KodoExtension::GUI::GUIController;

// Counts the writes that reach the store, so that a test can tell the screen stored nothing.
class WriteCountingStore final : public engine::SettingsStore {
 public:
  // Reads are forwarded uncounted, so a screen may look at stored values freely without failing a
  // test.
  int GetInt(std::string_view key, int fallback) const override { return inner_.GetInt(key, fallback); }
  float GetFloat(std::string_view key, float fallback) const override {
    return inner_.GetFloat(key, fallback);
  }
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    return inner_.GetString(key, fallback);
  }
  // The comma operator counts first and then returns the inner store's result. A call is therefore
  // counted even if it fails or stores the value already there.
  bool SetInt(std::string_view key, int value) override { return ++writes, inner_.SetInt(key, value); }
  bool SetFloat(std::string_view key, float value) override { return ++writes, inner_.SetFloat(key, value); }
  bool SetString(std::string_view key, std::string_view value) override {
    return ++writes, inner_.SetString(key, value);
  }
  bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
  bool DeleteKey(std::string_view key) override { return ++writes, inner_.DeleteKey(key); }
  bool DeleteAll() override { return ++writes, inner_.DeleteAll(); }

  int writes = 0;

 private:
  engine::MemorySettingsStore inner_;
};

// The authored stage-clear screen over a bare scene: ads, the interstitial gate and the remote tuning.
class ClearStageGUISTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Game::Install();
    // Made current before the components below are created, so that anything they load or save
    // goes to this test's store.
    engine::SettingsStore::SetCurrent(&store);
    engine::Log::SetStderr(false);
    ads = engine::SceneObject::Create("Ads")->AddComponent<API::Ads::AdManager>();
    engine::SceneObject::Create("Gameplay")->AddComponent<GameplayManagerS>();
    remote = engine::SceneObject::Create("Remote")->AddComponent<AppRemoteDatasS>();
    // With this setting a screen that asked for a rating itself would be caught by rateScreens.
    remote->LevelToRate = 1;  // any rating would show at once
    rateToken = KodoExtension::GameExtensions::OnShowRateGUI.Subscribe([this] { ++rateScreens; });
    eventToken = API::LogEvent::FirebaseLogger::OnLogEventCalled.Subscribe(
        [this](const std::string& name, const std::vector<API::LogEvent::Parameter>& params) {
          events.push_back(name);
          // Parameters are kept for the ownership event alone; the other events leave just their
          // name.
          if (name == "own") ownParams = params;
        });
    adToken = API::Ads::AdManager::OnCallShowAds.Subscribe(
        [this](const std::string&, const std::string& location, bool) { adPlacements.push_back(location); });
  }
  // The handlers capture this and the events are static, so they must be removed before the
  // fixture dies. The store is detached here too, since it is a member and the current-store
  // pointer would otherwise outlive it.
  void TearDown() override {
    KodoExtension::GameExtensions::OnShowRateGUI.Unsubscribe(rateToken);
    API::LogEvent::FirebaseLogger::OnLogEventCalled.Unsubscribe(eventToken);
    API::Ads::AdManager::OnCallShowAds.Unsubscribe(adToken);
    engine::Log::SetStderr(true);
    engine::SettingsStore::SetCurrent(nullptr);
  }

  ClearStageGUIS* Open() { return GUIController::Ins()->Open<ClearStageGUIS>(); }
  void RealSeconds(float s) {
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
    // one: 0.25 s gives 15 frames and 0.3 s gives 18.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) rt.Frame(1.0f / 60);
  }
  /// What a screen-earning clear of `skin` (from `progress` points of `total`) stored.
  static StageClearReward Earned(SkinDataS* skin, int total, int progress, VehicleDataS* bike = nullptr) {
    StageClearReward reward;
    reward.earnsScreen = true;
    reward.skin = skin;
    // The bar runs from the points before the clear to one point more: progress 3 of 4 gives 0.75
    // to 1 and counts as unlocked. The total must not be zero. The skin itself is not touched, so
    // its stored progress stays at the old value.
    reward.skinFrom = static_cast<float>(progress) / static_cast<float>(total);
    reward.skinTo = static_cast<float>(progress + 1) / static_cast<float>(total);
    reward.skinUnlocked = progress + 1 >= total;
    reward.bike = bike;
    return reward;
  }
  // The caller owns the skin, and a reward made from it holds a bare pointer, so the skin must
  // outlive its use. Setting the progress writes to the store, so tests take their write count
  // after this call.
  std::unique_ptr<SkinDataS> Skin(int total, int progress) {
    auto skin = std::make_unique<SkinDataS>();
    skin->ID = "test_skin";
    skin->Avatar = "Sprites/Skins/test_skin";
    skin->TotalUnlockProgress = total;
    skin->SetUnlockProgress(progress);
    return skin;
  }
  // A null pointer counts as inactive, and the object's own flag is read without looking at its
  // parents.
  static bool Active(const engine::Component* c) { return c && c->sceneObject().activeSelf(); }
  static bool Active(const engine::SceneObject* o) { return o && o->activeSelf(); }

  // Declared before the runtime, so it is destroyed after it.
  WriteCountingStore store;
  engine::Runtime rt;
  API::Ads::AdManager* ads = nullptr;
  AppRemoteDatasS* remote = nullptr;
  int rateScreens = 0;
  std::vector<std::string> events;
  std::vector<API::LogEvent::Parameter> ownParams;
  std::vector<std::string> adPlacements;
  engine::Subscription rateToken, eventToken, adToken;
};

TEST(ClearStageGUISTexts, PercentHalvesToEvenAndStagesLeftForTheVehicle) {
  const struct {
    float percent;
    const char* text;
  } cases[] = {{0, "0%"}, {0.125f, "12%"}, {0.375f, "38%"}, {0.625f, "62%"}, {1, "100%"}};
  // These fractions are exact in binary, so the halves are true ties: 12.5 goes down to 12, 37.5
  // up to 38 and 62.5 down to 62. Plain rounding up would give 13 and 63.
  for (const auto& c : cases) EXPECT_EQ(ClearStageGUIS::PercentText(c.percent), c.text) << c.percent;

  engine::MemorySettingsStore store;
  engine::SettingsStore::SetCurrent(&store);
  VehicleDataS bike;
  bike.ID = "bike";
  bike.TotalUnlockProgress = 3;
  bike.SetUnlockProgress(1);
  // The number is stages, not missing points: 1 of 3 points reads 3 stages and 2 of 3 reads 1, so
  // the point between them is worth two stages.
  EXPECT_EQ(ClearStageGUIS::BikeLockText(bike), "3 关卡后解锁");
  bike.SetUnlockProgress(2);
  EXPECT_EQ(ClearStageGUIS::BikeLockText(bike), "1 关卡后解锁") << "the very next stage";
  // The store is a local, so it must stop being the current one before it goes out of scope.
  engine::SettingsStore::SetCurrent(nullptr);
}

TEST_F(ClearStageGUISTest, TheSkinsStoredPointMovesTheBarInHalfARealSecond) {
  struct Case {
    int total, progress;
    const char* from;
    const char* to;
    bool unlocks;
  };
  const Case cases[] = {
      {4, 0, "0%", "25%", false},   // first point
      {8, 1, "12%", "25%", false},  // 12.5 to even
      {8, 3, "38%", "50%", false},  // 37.5 to even
      {4, 3, "75%", "100%", true},  // fourth point: unlocked, claimable
  };
  // One screen serves all four cases, so each SetUp must also replace the bar, text and buttons
  // left by the case before.
  ClearStageGUIS* gui = Open();
  ASSERT_NE(gui, nullptr);
  ASSERT_TRUE(gui->skinProgressImage && gui->skinProgressText && gui->getSkinButton &&
              gui->skinUnlockedGroup);
  ASSERT_FALSE(gui->skinImages.empty());
  EXPECT_EQ(engine::Time::timeScale(), 0) << "a pause popup";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.progress) + "/" + std::to_string(c.total));
    auto skin = Skin(c.total, c.progress);
    // Taken after Skin(), whose own write must not be charged to the screen.
    const int writes = store.writes;
    gui->SetUp(Earned(skin.get(), c.total, c.progress));
    const float from = static_cast<float>(c.progress) / c.total, to = (c.progress + 1.0f) / c.total;
    EXPECT_EQ(gui->skinProgressText->text, c.from);
    EXPECT_FLOAT_EQ(gui->skinProgressImage->fillAmount, from);
    EXPECT_EQ(store.writes, writes) << "the screen only shows the stored point";
    EXPECT_EQ(skin->UnlockProgress(), c.progress);
    // Checked before any frame has run: the claim button appears with SetUp and does not wait for
    // the bar to fill.
    EXPECT_EQ(Active(gui->getSkinButton.Get()), c.unlocks);
    EXPECT_EQ(Active(gui->skinUnlockedGroup.Get()), c.unlocks);
    EXPECT_TRUE(Active(gui->skinGroup.Get()));
    EXPECT_FALSE(Active(gui->noSkinGroup.Get()));
    for (const auto& image : gui->skinImages) EXPECT_EQ(image->sprite, "Sprites/Skins/test_skin");

    RealSeconds(0.25f);  // the time scale is 0: only real time moves it
    // Halfway through the half second the bar should be midway. For 0 of 4 that is 0.125 between 0
    // and 0.25, with 0.02 allowed for frame steps.
    EXPECT_NEAR(gui->skinProgressImage->fillAmount, (from + to) / 2, 0.02f) << "linear";
    // Together with the first quarter second this makes 0.55 s, just past the end of the move, so
    // the final values can be compared exactly.
    RealSeconds(0.3f);
    EXPECT_FLOAT_EQ(gui->skinProgressImage->fillAmount, to);
    EXPECT_EQ(gui->skinProgressText->text, c.to);
  }
}

TEST_F(ClearStageGUISTest, WithoutALockedSkinOnlyTheVehicleIsShown) {
  ClearStageGUIS* gui = Open();
  ASSERT_NE(gui, nullptr);
  ASSERT_TRUE(gui->bikeGroup && gui->bikeImage && gui->bikeLockText);
  VehicleDataS bike;
  bike.ID = "bike";
  bike.Avatar = "Sprites/Boards/bike";
  bike.TotalUnlockProgress = 3;
  bike.SetUnlockProgress(1);
  // The skin is left unset, which is the state the no-skin group stands for.
  StageClearReward vehicleOnly;
  vehicleOnly.earnsScreen = true;
  vehicleOnly.bike = &bike;
  gui->SetUp(vehicleOnly);
  EXPECT_TRUE(Active(gui->noSkinGroup.Get()));
  EXPECT_FALSE(Active(gui->skinGroup.Get()));
  EXPECT_FALSE(Active(gui->getSkinButton.Get()));
  EXPECT_TRUE(Active(gui->bikeGroup.Get()));
  EXPECT_EQ(gui->bikeImage->sprite, "Sprites/Boards/bike");
  EXPECT_EQ(gui->bikeLockText->text, "3 关卡后解锁");
  EXPECT_EQ(bike.UnlockProgress(), 1) << "the screen does not advance the vehicle";

  auto skin = Skin(2, 0);
  // Set up again on the same open screen, so the groups have to switch both ways: the vehicle
  // shown a moment ago must be hidden, not merely left alone.
  gui->SetUp(Earned(skin.get(), 2, 0));
  EXPECT_FALSE(Active(gui->bikeGroup.Get())) << "no locked vehicle left";
  EXPECT_TRUE(Active(gui->skinGroup.Get()));
  EXPECT_FALSE(Active(gui->noSkinGroup.Get()));
}

TEST_F(ClearStageGUISTest, ShowingItTwiceStoresNothing) {
  auto skin = Skin(4, 3);
  VehicleDataS bike;
  bike.ID = "bike";
  bike.TotalUnlockProgress = 3;
  bike.SetUnlockProgress(1);
  const StageClearReward reward = Earned(skin.get(), 4, 3, &bike);
  const int writes = store.writes;
  // Each round lasts long enough for the bar to finish its half second and then gives the closing
  // 0.3 s, so a write made at either end would be counted.
  for (int showing = 0; showing < 2; ++showing) {
    ClearStageGUIS* gui = Open();
    ASSERT_NE(gui, nullptr);
    gui->SetUp(reward);
    RealSeconds(0.6f);
    gui->Close();
    RealSeconds(0.3f);
  }
  EXPECT_EQ(store.writes, writes);
  EXPECT_EQ(rateScreens, 0) << "the rating prompt comes with the stored clear, not with the screen";
  EXPECT_EQ(skin->UnlockProgress(), 3);
  // The reward says the skin unlocks, but the stored progress is still 3 of 4. A screen that
  // applied the reward would turn this true.
  EXPECT_FALSE(skin->IsUnlocked());
  EXPECT_EQ(bike.UnlockProgress(), 1);
}

TEST_F(ClearStageGUISTest, ReplacesThePlayScreenUntilNextPassesTheInterstitialGate) {
  PlayGUIS* play = GUIController::Ins()->Open<PlayGUIS>();
  ASSERT_NE(play, nullptr);
  ClearStageGUIS* gui = Open();
  ASSERT_NE(gui, nullptr);
  ASSERT_TRUE(gui->nextButton);
  // Gives the play screen time to finish closing before its active flag is read.
  RealSeconds(0.5f);
  EXPECT_FALSE(Active(play)) << "closed on open";

  // Two unlocked stages are enough for the interstitial, so the click alone must not close the
  // screen yet.
  DataManagerS::SetStageUnlockedCount(2);
  gui->nextButton->onClick.Invoke();
  EXPECT_TRUE(Active(gui)) << "the interstitial closes on the next frame";
  EXPECT_EQ(engine::Time::timeScale(), 0);
  rt.Frame(1.0f / 60);
  EXPECT_EQ(engine::Time::timeScale(), 1) << "closed: time resumes";
  EXPECT_TRUE(Active(play)) << "reopened on close";
  // Time resumes as soon as the screen starts to close, while its object turns inactive later, so
  // that check needs more frames.
  RealSeconds(0.5f);
  EXPECT_FALSE(Active(gui));

  // With one stage unlocked there is no interstitial: closed at once.
  DataManagerS::SetStageUnlockedCount(1);
  Open()->nextButton->onClick.Invoke();
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_TRUE(Active(play));
}

TEST_F(ClearStageGUISTest, ClaimingOwnsTheSkinOnlyForAFinishedAd) {
  // The asset is loaded through the runtime's resources, so its real id can be checked in the ad
  // placement and the event below.
  auto* skin = rt.resources().Load<SkinDataS>("Datas/Skins/arctic_scout");
  ASSERT_NE(skin, nullptr);
  // One point short of the total, so the single Advance below is what unlocks it.
  skin->SetUnlockProgress(skin->TotalUnlockProgress - 1);
  ClearStageGUIS* gui = Open();
  ASSERT_NE(gui, nullptr);
  // What the clearing stored: the last point, unlocking it.
  gui->SetUp(StageClearProgress::Advance(DataManagerS::UnlockInterval, nullptr, skin));
  ASSERT_TRUE(skin->IsUnlocked());
  ASSERT_TRUE(Active(gui->getSkinButton.Get()));

  // Calls the ad's result handler directly, to test a failed ad without depending on how the ad
  // manager ends one.
  gui->OnGetSkinAd(false);
  EXPECT_FALSE(skin->IsOwned()) << "an unfinished ad grants nothing";
  EXPECT_TRUE(Active(gui));
  EXPECT_EQ(engine::Time::timeScale(), 0);

  // Destroyed at once, since the click follows with no frame between. From here on the fixture's
  // ads pointer is dangling and must not be used.
  engine::SceneObject::DestroyImmediate(&ads->sceneObject());
  gui->getSkinButton->onClick.Invoke();
  EXPECT_FALSE(skin->IsOwned()) << "no ad manager: no ad, no skin";
  EXPECT_TRUE(Active(gui));

  engine::SceneObject::Create("Ads")->AddComponent<API::Ads::AdManager>();
  gui->getSkinButton->onClick.Invoke();
  // One entry in the list also proves that the earlier click, made with no manager, requested no
  // ad.
  EXPECT_EQ(adPlacements, std::vector<std::string>{"get_skin_arctic_scout"});
  EXPECT_TRUE(skin->IsOwned());
  EXPECT_TRUE(skin->IsUsing());
  EXPECT_EQ(ownParams, (std::vector<API::LogEvent::Parameter>{{"id", "arctic_scout"}, {"placement", "win"}}));
  EXPECT_EQ(engine::Time::timeScale(), 1) << "closed";
}

}  // namespace
