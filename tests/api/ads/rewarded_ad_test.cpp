/*
 * Checks that a rewarded ad pays out at most once, and only on a first answer of true. GrantOnce
 * turns a grant into a callback for the ad's answer, and can be tied to an owner whose destruction
 * cancels the grant. ShowRewardedThen asks the scene's AdManager for the ad and pays through such
 * an answer; without a manager it returns false and logs one error. The fixture collects error
 * lines and reported placements to check both outcomes.
 */
#include "api/ads/rewarded_ad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/ads/ad_manager.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/store/memory_settings_store.h"

namespace {

using API::Ads::AdManager;
using API::Ads::GrantOnce;
using API::Ads::ShowRewardedThen;

TEST(GrantOnce, OnlyThePaidFirstAnswerGrantsAndOnlyOnce) {
  struct Case {
    const char* what;
    std::vector<bool> answers;
    int grants;
  };
  const Case cases[] = {{"paid", {true}, 1},
                        {"not paid", {false}, 0},
                        {"paid twice", {true, true}, 1},
                        {"refused, then a late payment", {false, true}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int grants = 0;
    auto answer = GrantOnce([&] { ++grants; });
    auto copy = answer;  // a copy shares the one grant
    // Even answers go to the original and odd ones to the copy. For {false, true} the original
    // takes the refusal, which spends the shared grant, so the payment through the copy gives 0.
    for (std::size_t i = 0; i < c.answers.size(); ++i) (i % 2 ? copy : answer)(c.answers[i]);
    EXPECT_EQ(grants, c.grants);
  }
}

TEST(GrantOnce, AnOwnerGoneBeforeThePaymentGetsNothing) {
  engine::Runtime rt;
  engine::SceneObject* owner = engine::SceneObject::Create("Owner");
  int grants = 0;
  auto answer = GrantOnce([&] { ++grants; }, owner);
  // Destroyed at once, so the owner is already gone when the answer arrives without a frame in
  // between.
  engine::SceneObject::DestroyImmediate(owner);
  answer(true);
  EXPECT_EQ(grants, 0);

  // The same call with a living owner does grant, so the 0 above is due to the destroyed owner.
  engine::SceneObject* alive = engine::SceneObject::Create("Alive");
  GrantOnce([&] { ++grants; }, alive)(true);
  EXPECT_EQ(grants, 1);
}

class ShowRewardedThenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SettingsStore::SetCurrent(&store);
    engine::Log::SetStderr(false);
    // This sink and the subscription below capture the fixture, and both registrations are static,
    // so TearDown has to remove them before the fixture's members are destroyed.
    sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    adToken = AdManager::OnCallShowAds.Subscribe(
        [this](const std::string&, const std::string& location, bool) { placements.push_back(location); });
  }
  void TearDown() override {
    AdManager::OnCallShowAds.Unsubscribe(adToken);
    engine::Log::RemoveSink(sink);
    engine::Log::SetStderr(true);
    engine::SettingsStore::SetCurrent(nullptr);
  }

  engine::MemorySettingsStore store;
  engine::Runtime rt;
  std::vector<std::string> errors;
  std::vector<std::string> placements;
  engine::Subscription adToken;
  int sink = 0;
};

TEST_F(ShowRewardedThenTest, TheDevelopmentAdPaysOutOnceAtItsPlacement) {
  engine::SceneObject::Create("Ads")->AddComponent<AdManager>();
  int grants = 0;
  EXPECT_TRUE(ShowRewardedThen("revive_3", "Test", [&] { ++grants; }));
  // No frame is run: the development ad answers inside the call, so the grant has been made when
  // it returns.
  EXPECT_EQ(grants, 1);
  EXPECT_EQ(placements, std::vector<std::string>{"revive_3"});
  EXPECT_TRUE(errors.empty());
}

TEST_F(ShowRewardedThenTest, WithoutAnAdManagerNothingIsGrantedAndOneLineSaysWhoAsked) {
  int grants = 0;
  EXPECT_FALSE(ShowRewardedThen("get_skin_x", "ClearStageGUIS", [&] { ++grants; }));
  EXPECT_EQ(grants, 0);
  // No placement was reported, so the request ended before any ad was called for.
  EXPECT_TRUE(placements.empty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("ClearStageGUIS"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("\"get_skin_x\""), std::string::npos) << errors[0];
}

}  // namespace
