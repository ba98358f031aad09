// The inventory bars on a small screen: a coin counter and a lives bar with its countdown.
#include "kodo/inventory/inventory_bar.h"

#include <gtest/gtest.h>

#include <fstream>

#include "../collections/log_capture.h"
#include "../gui/screen_fixture.h"
#include "engine/assets/instantiate.h"
#include "engine/store/memory_settings_store.h"
#include "engine/store/settings_store.h"
#include "kodo/settings/settings_store_extension.h"

namespace {

using KodoExtension::Inventory::InventoryBar;
using KodoExtension::Inventory::InventoryData;
using KodoExtension::Inventory::LimitedInventory;
using KodoExtension::Inventory::LimitedInventoryBar;

// Shows two inventory bars on one canvas and checks that their texts, icons and buttons follow the
// stored quantities. The data assets and templates are written to disk first, then Screen
// instantiates both bars and a frame lets them draw. Later changes to an item reach its bar
// without another frame. The lives bar also depends on the stored start of its refill period,
// which the test moves to stand in for elapsed time.
class InventoryBarTest : public screen_test::ScreenFixture {
 protected:
  InventoryBarTest() {
    engine::SettingsStore::SetCurrent(&store);
    std::filesystem::create_directories(assets_ / "Datas");
    std::filesystem::create_directories(assets_ / "Prefabs");
    Write("Datas/Coins", R"({"type": "InventoryData", "ID": "coins", "defaultQuantity": 7})");
    Write("Datas/Lives",
          R"({"type": "LimitedInventory", "ID": "lives", "MaxQuantity": 5, "TimeRefill": 600})");
    Write("Prefabs/JumpIcon",
          R"({"name": "JumpIcon", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "JumpIcon", "iconImage": "."}]})");
    // References are object paths below the root that include the bar's own name, so "Lives/Count"
    // is the Count child of Lives. Tests also rely on the order: Coins is child 0 and Lives is
    // child 1.
    Write("Prefabs/Bars", R"({"name": "Bars", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
      "children": [
        {"name": "Coins", "components": [{"type": "RectTransform"}, {"type": "InventoryBar", "data": "Datas/Coins",
           "quantityText": "Coins/Count", "getPointBar": "Coins"}, {"type": "GetPointBar", "destination": "Coins/Icon"}],
         "children": [{"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]}, {"name": "Count", "components": [{"type": "Text"}]}]},
        {"name": "Lives", "components": [{"type": "RectTransform"}, {"type": "Button"}, {"type": "LimitedInventoryBar",
           "inventoryData": "Datas/Lives", "getButton": "Lives", "quantityText": "Lives/Count", "plusIcon": "Lives/Plus",
           "HeartTimer": "Lives/Timer"}],
         "children": [{"name": "Count", "components": [{"type": "Text"}]}, {"name": "Plus", "components": [{"type": "Image"}]},
           {"name": "Timer", "components": [{"type": "Text"}, {"type": "Timer", "timerType": "minute"}]}]}]})");
  }
  ~InventoryBarTest() override {
    engine::SettingsStore::SetCurrent(nullptr);
    // The change event is static and would otherwise keep this test's listeners for the next one.
    InventoryData::OnChangeQuantity.Clear();
  }
  void Write(const std::string& path, const std::string& json) {
    std::ofstream(assets_ / (path + ".json")) << json;
  }
  engine::SceneObject* Screen() {
    // Captures errors while loading, so that a missing template fails with the first logged
    // reason.
    kodotest::ErrorCapture log;
    engine::SceneObject* proto = engine::Resources::Get().LoadTemplate("Prefabs/Bars");
    EXPECT_NE(proto, nullptr) << (log.errors.empty() ? "" : log.errors[0]);
    return proto ? engine::Instantiate(*proto) : nullptr;
  }
  static std::string TextOf(engine::SceneObject& root, const char* bar, const char* child) {
    for (const auto& b : root.children())
      if (b->name() == bar)
        for (const auto& c : b->children())
          if (c->name() == child) return c->GetComponent<engine::ui::Text>()->text;
    // Returned when no bar or child has the name, so a wrong name shows up as a failed comparison.
    return "?";
  }
  engine::MemorySettingsStore store;
};

TEST_F(InventoryBarTest, CoinCounterFollowsItsItemAndIconsFlyIntoIt) {
  engine::SceneObject* screen = Screen();
  ASSERT_NE(screen, nullptr);
  rt.Frame(screen_test::kStep);
  // Nothing is stored yet, so the default quantity of 7 shows.
  EXPECT_EQ(TextOf(*screen, "Coins", "Count"), "7");
  auto* coins = engine::Resources::Get().Load<InventoryData>("Datas/Coins");
  coins->AddQuantity(5);
  EXPECT_EQ(TextOf(*screen, "Coins", "Count"), "12");
  int completed = 0;
  // Twenty coins make one call to Get, so the callback is expected once, not once for each coin.
  // At half a second the icons are still on their way.
  screen->children()[0]->GetComponent<InventoryBar>()->Get({0, 0, 0}, 20, [&] { ++completed; });
  Run(0.5);
  EXPECT_EQ(completed, 0);
  Run(2.0);
  EXPECT_EQ(completed, 1);
}

TEST_F(InventoryBarTest, LivesBarCountsDownToTheNextLifeAndHidesItsTimerWhenFull) {
  auto* lives = engine::Resources::Get().Load<LimitedInventory>("Datas/Lives");
  ASSERT_NE(lives, nullptr);
  // The quantity and the start are stored before the screen is made, so its first frame already
  // finds 600 - 590 = 10 s left.
  lives->SetQuantity(4);
  // 590 s of the period already ran: the next life comes in 10 s.
  KodoExtension::SettingsStoreExtension::SetDateTime(lives->TIME_START_COUNT_DOWN_KEY(),
                                                     engine::DateTime::UtcNow().AddSeconds(-590));
  engine::SceneObject* screen = Screen();
  ASSERT_NE(screen, nullptr);
  rt.Frame(screen_test::kStep);
  EXPECT_EQ(TextOf(*screen, "Lives", "Count"), "4/5");
  const std::string shown = TextOf(*screen, "Lives", "Timer");
  // The start is measured against the real clock, which may pass a second boundary before the text
  // is drawn.
  EXPECT_TRUE(shown == "00:10" || shown == "00:09") << shown;
  auto* bar = screen->children()[1]->GetComponent<LimitedInventoryBar>();
  EXPECT_TRUE(bar->plusIcon->activeSelf());
  EXPECT_TRUE(bar->getButton->interactable);
  // The countdown is real time; so is the refill's clock, so move the stored start instead of waiting.
  KodoExtension::SettingsStoreExtension::SetDateTime(lives->TIME_START_COUNT_DOWN_KEY(),
                                                     engine::DateTime::UtcNow().AddSeconds(-601));
  // With 601 s gone, one period of 600 s is complete, so this call takes the lives from 4 to the
  // cap of 5.
  bar->OnAddHeart();
  EXPECT_EQ(TextOf(*screen, "Lives", "Count"), "5/5");
  EXPECT_FALSE(bar->plusIcon->activeSelf());
  // At the cap there is nothing to get, so the button goes inactive along with the plus sign and
  // the timer.
  EXPECT_FALSE(bar->getButton->interactable);
  EXPECT_FALSE(bar->HeartTimer->sceneObject().activeSelf());
  // Spending one from full redraws the bar at once.
  EXPECT_TRUE(lives->TryConsume(1));
  EXPECT_EQ(TextOf(*screen, "Lives", "Count"), "4/5");
  EXPECT_TRUE(bar->HeartTimer->sceneObject().activeSelf());
}

}  // namespace
