// The coin button and the coins-or-ad reward button: what they show for a price and a balance, what a
// press spends, when an ad is asked for, and that nothing is granted when the payment cannot happen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/ads/ad_manager.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/store/memory_settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/datas/data_manager_s.h"
#include "game/widgets/buy_button_s.h"
#include "game/widgets/reward_button_s.h"

namespace {

using engine::SceneObject;

// Listens to the log and to the static ad request event, and stores what arrives in errors and
// adPlacements for the tests to compare.
class PriceButtonsTest : public ::testing::Test {
 protected:
  PriceButtonsTest() {
    engine::SettingsStore::SetCurrent(&store);
    engine::Log::SetStderr(false);
    sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    adToken = API::Ads::AdManager::OnCallShowAds.Subscribe(
        [this](const std::string&, const std::string& location, bool) { adPlacements.push_back(location); });
  }
  // Runs before the members are destroyed, so both callbacks, which hold this, are detached while
  // their vectors still exist.
  ~PriceButtonsTest() override {
    API::Ads::AdManager::OnCallShowAds.Unsubscribe(adToken);
    engine::Log::RemoveSink(sink);
    engine::Log::SetStderr(true);
    engine::SettingsStore::SetCurrent(nullptr);
  }

  // Wires a button, lets one frame pass, then sets the price. Earlier buttons stay in the scene
  // and share the granted counter, so a test that makes several must reset it before counting.
  RewardButtonS* MakeReward(const std::string& id, int price) {
    SceneObject* o = SceneObject::Create("Reward");
    o->AddComponent<engine::ui::Button>();
    auto* r = o->AddComponent<RewardButtonS>();
    r->adsGroup = SceneObject::Create("Ads", o);
    r->buyGroup = SceneObject::Create("Buy", o);
    r->freeGroup = SceneObject::Create("Free", o);
    r->priceText = SceneObject::Create("Price", o)->AddComponent<engine::ui::Text>();
    r->ID = id;
    r->OnGetSucess.Subscribe([this] { ++granted; });
    rt.Frame(1.0f / 60);
    r->SetPrice(price);
    return r;
  }
  // Reads the groups in the order free, buy, ads, which the expected lists must follow. activeSelf
  // gives each group's own switch, whatever its parent's state.
  static std::vector<bool> Groups(const RewardButtonS& r) {
    return {r.freeGroup->activeSelf(), r.buyGroup->activeSelf(), r.adsGroup->activeSelf()};
  }
  void AddAdManager() { SceneObject::Create("Ads")->AddComponent<API::Ads::AdManager>(); }

  std::vector<std::string> errors;
  engine::MemorySettingsStore store;
  engine::Runtime rt;
  std::vector<std::string> adPlacements;
  int granted = 0;
  int sink = 0;
  engine::Subscription adToken;
};

TEST_F(PriceButtonsTest, TheRewardButtonShowsFreeCoinsOrAdFromThePriceAndFollowsTheBalance) {
  // Price 0 is free even with no coins, a balance equal to the price buys, and one coin short (49
  // for 50) offers the ad.
  const struct {
    int price, balance;
    std::vector<bool> freeBuyAds;
  } cases[] = {{0, 0, {true, false, false}}, {50, 50, {false, true, false}}, {50, 49, {false, false, true}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price * 1000 + c.balance);
    DataManagerS::SetCoin(c.balance);
    RewardButtonS* r = MakeReward("x", c.price);
    EXPECT_EQ(Groups(*r), c.freeBuyAds);
    EXPECT_EQ(r->priceText->text, std::to_string(c.price));
  }
  // 10 + 40 = 50 meets the price and 49 falls below it again. SetPrice is not called in between,
  // so the button has to follow the balance by itself.
  DataManagerS::SetCoin(10);
  RewardButtonS* r = MakeReward("x", 50);
  DataManagerS::GetCoin(40, 1);
  EXPECT_EQ(Groups(*r), (std::vector<bool>{false, true, false})) << "the balance reached the price";
  DataManagerS::SetCoin(49);
  EXPECT_EQ(Groups(*r), (std::vector<bool>{false, false, true}));
}

TEST_F(PriceButtonsTest, APressPaysInCoinsWhenAffordableAndOtherwiseWatchesAnAdAtTheID) {
  AddAdManager();
  // An affordable price is taken from the balance (80 - 50 = 30, 50 - 50 = 0); at 49 the ad pays
  // instead, so the balance stays at 49.
  const struct {
    int price, balance, balanceAfter;
    bool ad;
  } cases[] = {{50, 80, 30, false}, {50, 50, 0, false}, {0, 0, 0, false}, {50, 49, 49, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price * 1000 + c.balance);
    DataManagerS::SetCoin(c.balance);
    RewardButtonS* r = MakeReward("use_booster_fly", c.price);
    granted = 0;
    adPlacements.clear();
    // No frame runs after the press: payment, ad and grant must all be done when Invoke returns.
    r->button->onClick.Invoke();
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(DataManagerS::Coin(), c.balanceAfter);
    EXPECT_EQ(adPlacements, c.ad ? std::vector<std::string>{"use_booster_fly"} : std::vector<std::string>{});
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PriceButtonsTest, NothingIsGrantedWithoutAnIDOrWhenNoAdCanBeShown) {
  DataManagerS::SetCoin(100);
  RewardButtonS* noId = MakeReward("", 50);
  noId->button->onClick.Invoke();
  EXPECT_EQ(granted, 0);
  EXPECT_EQ(DataManagerS::Coin(), 100);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "ID is Empty. Cant use this button.");

  // No ad manager in the scene: the ad cannot report a finished view.
  errors.clear();
  // 500 against a balance of 100 forces the ad route. The error must name the button's ID, which
  // tells which placement failed.
  RewardButtonS* unaffordable = MakeReward("use_booster_shield", 500);
  unaffordable->button->onClick.Invoke();
  EXPECT_EQ(granted, 0);
  EXPECT_EQ(DataManagerS::Coin(), 100);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("use_booster_shield"), std::string::npos) << errors[0];

  // Get goes past price and ad altogether: the grant happens though 100 coins cannot cover 500.
  unaffordable->Get();
  EXPECT_EQ(granted, 1) << "Get grants without paying";
  EXPECT_EQ(DataManagerS::Coin(), 100);
}

// Unlike the reward button, this one has no ad to fall back on: a press with too few coins spends
// nothing and does not raise OnBuy.
TEST_F(PriceButtonsTest, TheCoinButtonColoursItsPriceByTheBalanceAndBuysOnlyWithTheCoins) {
  DataManagerS::SetCoin(20);
  SceneObject* o = SceneObject::Create("Buy");
  auto* button = o->AddComponent<engine::ui::Button>();
  auto* buy = o->AddComponent<BuyButtonS>();
  buy->priceText = SceneObject::Create("Price", o)->AddComponent<engine::ui::Text>();
  int bought = 0;
  buy->OnBuy.Subscribe([&] { ++bought; });
  rt.Frame(1.0f / 60);
  buy->SetPrice(30);
  EXPECT_EQ(buy->priceText->text, "30");
  EXPECT_EQ(buy->priceText->color, (engine::Color{1, 0, 0, 1}));
  button->onClick.Invoke();
  EXPECT_EQ(bought, 0);
  EXPECT_EQ(DataManagerS::Coin(), 20);

  // 30 coins for a price of 30 turn the text white, then the purchase leaves 0 and turns it red,
  // both without a frame or a new SetPrice.
  DataManagerS::SetCoin(30);
  EXPECT_EQ(buy->priceText->color, (engine::Color{1, 1, 1, 1})) << "at once when the balance crosses";
  button->onClick.Invoke();
  EXPECT_EQ(bought, 1);
  EXPECT_EQ(DataManagerS::Coin(), 0);
  EXPECT_EQ(buy->priceText->color, (engine::Color{1, 0, 0, 1}));
}

}  // namespace
