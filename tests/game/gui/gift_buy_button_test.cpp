// The gift popup's coin purchase: shown only for offers that may be bought, it grants the gift once
// when the coins are paid.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/store/memory_settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/datas/data_manager_s.h"
#include "game/gui/gift_gui_s.h"
#include "game/widgets/buy_button_s.h"
#include "kodo/animation/gui_anim.h"

namespace {

using engine::SceneObject;

// Builds the popup by hand with the parts the purchase needs and counts how often the gift
// callback runs.
class GiftBuyButtonTest : public ::testing::Test {
 protected:
  GiftBuyButtonTest() {
    engine::SettingsStore::SetCurrent(&store);
    engine::Log::SetStderr(false);
    // Wired before the popup's set-up runs, as its template would be.
    SceneObject* root = SceneObject::Create("Gift");
    // Kept inactive while components are added and wired, so that their set-up does not run with
    // buyButton or priceText still null. Activating the root at the end starts it.
    root->SetActive(false);
    root->AddComponent<KodoExtension::Animation::GUIAnim>();
    gift = root->AddComponent<GiftGUIS>();
    SceneObject* buyObject = SceneObject::Create("Buy", root);
    button = buyObject->AddComponent<engine::ui::Button>();
    buy = buyObject->AddComponent<BuyButtonS>();
    buy->priceText = SceneObject::Create("Price", buyObject)->AddComponent<engine::ui::Text>();
    gift->buyButton = buy;
    root->SetActive(true);
    rt.Frame(1.0f / 60);
  }
  ~GiftBuyButtonTest() override {
    engine::Log::SetStderr(true);
    // The destructor body runs before the members go, so the store is detached while it still
    // exists.
    engine::SettingsStore::SetCurrent(nullptr);
  }
  void Offer(bool canBuy) {
    gift->SetUp("fly", "Fly", "", 100, "", canBuy, GiftType::Booster, [this] { ++got; });
  }

  engine::MemorySettingsStore store;
  engine::Runtime rt;
  GiftGUIS* gift = nullptr;
  BuyButtonS* buy = nullptr;
  engine::ui::Button* button = nullptr;
  int got = 0;
};

TEST_F(GiftBuyButtonTest, TheBuyButtonIsHiddenUnlessTheOfferMayBeBought) {
  // The refused offer comes first, so the second SetUp must bring a hidden button back and not
  // just leave it visible.
  Offer(false);
  EXPECT_FALSE(buy->sceneObject().activeSelf());
  Offer(true);
  EXPECT_TRUE(buy->sceneObject().activeSelf());
  EXPECT_EQ(buy->priceText->text, "100");
}

TEST_F(GiftBuyButtonTest, PayingGrantsTheGiftOnceAndAShortBalanceGrantsNothing) {
  // One coin short of the price of 100: the click must neither grant the gift nor take the 99
  // coins.
  DataManagerS::SetCoin(99);
  Offer(true);
  button->onClick.Invoke();
  EXPECT_EQ(got, 0);
  EXPECT_EQ(DataManagerS::Coin(), 99);

  DataManagerS::SetCoin(250);
  button->onClick.Invoke();
  EXPECT_EQ(got, 1);
  EXPECT_EQ(DataManagerS::Coin(), 150);
  // The 150 coins left would still cover the price, so it is not a short balance that stops a
  // second grant.
  button->onClick.Invoke();  // a second payment grants nothing more
  EXPECT_EQ(got, 1);
}

}  // namespace
