// Counted items, refilling lives and bundles of requirements.
#include "kodo/inventory/inventory_data.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/store/memory_settings_store.h"
#include "engine/store/settings_store.h"
#include "kodo/settings/settings_store_extension.h"

namespace {

using KodoExtension::SettingsStoreExtension;
using KodoExtension::Inventory::InventoryData;
using KodoExtension::Inventory::LimitedInventory;
using KodoExtension::Inventory::ListTemporaryInventory;

// Checks the arithmetic of counted items, of lives that refill over time and of bundles that need
// several items at once. Quantities live in an in-memory store installed before each test. Refill
// takes the current time as an argument, so the tests pass offsets from one fixed moment instead
// of waiting.
class InventoryTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::SettingsStore::SetCurrent(&store); }
  void TearDown() override {
    engine::SettingsStore::SetCurrent(nullptr);
    InventoryData::OnChangeQuantity.Clear();
  }
  // Prepares five-life, 600-second data with its period started that many seconds before now. A
  // negative number puts the start in the future. The ID comes first because the storage key is
  // built from it.
  LimitedInventory& Lives(int quantity, double startSecondsAgo) {
    lives.ID = "lives";
    lives.MaxQuantity = 5;
    lives.TimeRefill = 600;
    lives.SetQuantity(quantity);
    SettingsStoreExtension::SetDateTime(lives.TIME_START_COUNT_DOWN_KEY(), now.AddSeconds(-startSecondsAgo));
    return lives;
  }
  LimitedInventory lives;
  engine::MemorySettingsStore store;
  const engine::DateTime now = engine::DateTime::UtcNow();
};

TEST_F(InventoryTest, RefillHandsOutWholePeriodsAndKeepsThePartStarted) {
  Lives(2, 1500);
  // 1500 s holds two whole periods, so 2 + 2 = 4 lives. The 300 s left over are kept, leaving 300
  // s to wait.
  EXPECT_EQ(lives.Refill(now), 300);
  EXPECT_EQ(lives.Quantity(), 4);
  EXPECT_NEAR(lives.CountDownStart(now).SecondsSince(now), -300, 1e-3) << "moved forward by 1,200 s";
  // Nothing more until the part started has run out.
  EXPECT_EQ(lives.Refill(now.AddSeconds(299)), 1);
  EXPECT_EQ(lives.Quantity(), 4);
  // The refill that fills it still answers a whole period; a full inventory's bar shows no timer.
  EXPECT_EQ(lives.Refill(now.AddSeconds(300)), 600);
  EXPECT_EQ(lives.Quantity(), 5);
  EXPECT_TRUE(lives.IsFull());
}

TEST_F(InventoryTest, RefillStopsAtTheCap) {
  Lives(4, 3000);
  // Five periods have passed but only one life fits below the cap.
  lives.Refill(now);
  EXPECT_EQ(lives.Quantity(), 5);
  // Full: nothing stored changes, and the answer is 0.
  const auto start = lives.CountDownStart(now).Ticks();
  EXPECT_EQ(lives.Refill(now.AddSeconds(5000)), 0);
  EXPECT_EQ(lives.CountDownStart(now).Ticks(), start);
}

TEST_F(InventoryTest, ClockSetBackBeforeTheStartHandsOutNothing) {
  Lives(1, -7200);  // the start lies two hours ahead
  EXPECT_EQ(lives.Refill(now), 600);
  EXPECT_EQ(lives.Quantity(), 1);
  // Once the clock passes the start again, time counts from it.
  EXPECT_EQ(lives.Refill(now.AddSeconds(7200 + 650)), 550);
  // 650 s past the start gives one life and leaves 50 s towards the next, hence the answer of 550.
  EXPECT_EQ(lives.Quantity(), 2);
}

TEST_F(InventoryTest, FirstRefillWithoutAStoredStartStartsTheCountdown) {
  lives.ID = "fresh";
  lives.defaultQuantity = 3;
  EXPECT_EQ(lives.Refill(now), 600);
  EXPECT_EQ(lives.Quantity(), 3);
  // The time passed in is 99 s later, yet the answer is the first refill's moment, so that refill
  // stored the start.
  EXPECT_NEAR(lives.CountDownStart(now.AddSeconds(99)).SecondsSince(now), 0, 1e-3);
}

TEST_F(InventoryTest, ConsumingMoreThanHeldChangesNothing) {
  InventoryData coins;
  coins.ID = "coins";
  coins.defaultQuantity = 3;
  std::vector<bool> changes;
  InventoryData::OnChangeQuantity.Subscribe([&](InventoryData*, bool isAdd) { changes.push_back(isAdd); });
  EXPECT_FALSE(coins.TryConsume(4));
  EXPECT_EQ(coins.Quantity(), 3);
  EXPECT_TRUE(changes.empty());
  EXPECT_TRUE(coins.TryConsume(3));
  coins.AddQuantity(2);
  // The stored zero counts as a quantity, so the default of 3 does not return and 0 + 2 = 2.
  EXPECT_EQ(coins.Quantity(), 2);
  EXPECT_EQ(store.GetInt("INVENTORY_QUANTITIEScoins"), 2);
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(InventoryTest, BundleNamesTheFirstItemLackingAndPaysOnlyWhenAllAreThere) {
  InventoryData a, b, c;
  a.ID = "a";
  b.ID = "b";
  c.ID = "c";
  a.SetQuantity(5);
  b.SetQuantity(1);
  c.SetQuantity(9);
  ListTemporaryInventory bundle;
  bundle.Temporaries = {{{&a, 2}}, {{&b, 3}}, {{&c, 1}}};
  EXPECT_FALSE(bundle.HasEnoughQuantities());
  // a has 5 of the 2 needed, so the first shortage is b with 1 of 3.
  EXPECT_EQ(bundle.GetNotEnoughInventory(), &b);
  b.AddQuantity(2);
  EXPECT_TRUE(bundle.HasEnoughQuantities());
  EXPECT_EQ(bundle.GetNotEnoughInventory(), nullptr);
  bundle.SubtractQuantity();
  EXPECT_EQ(a.Quantity(), 3);
  EXPECT_EQ(b.Quantity(), 0);
  EXPECT_EQ(c.Quantity(), 8);
  bundle.AddQuantity();
  EXPECT_EQ(b.Quantity(), 3);
  // An empty bundle requires nothing, so it is satisfied.
  EXPECT_TRUE(ListTemporaryInventory{}.HasEnoughQuantities());
}

}  // namespace
