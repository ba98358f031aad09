/*
 * Checks the shop records and their catalogues: which item is in use, what owning an item sets
 * off, and how progress towards an unlock is counted. Items and catalogues refer to each other,
 * the catalogue through Datas and the item through Manager. Own runs the steps of a locked
 * feature, then sends the analytics event and puts the item in use in its Manager's catalogue. The
 * catalogue stores the ID of the item in use under a key made from its own ID, so the skins and
 * the boards do not disturb each other. The fixture loads both catalogues, and the tests read the
 * order of effects from `events`.
 */
#include "game/datas/shop_data.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data_test_fixture.h"
#include "game/datas/list_shop_data.h"
#include "game/datas/shop_data_extension.h"
#include "game/datas/skin_data.h"
#include "game/datas/vehicle_data.h"

namespace {

// Skins: cap (owned from the start), hood, robe (which brings the vehicle kite along).
// Boards: bike (owned from the start), kite.
class ShopDataTest : public DataTest {
 protected:
  // All files are written before the first Load, because the links run both ways: an item names
  // its catalogue, the catalogue lists the item, and robe reaches into the other catalogue.
  void SetUp() override {
    DataTest::SetUp();
    Write("Skins/cap", R"({"type": "SkinDataS", "ID": "cap", "Manager": "Lists/Skins",
                           "DefaultUnlocked": true, "DefaultOwned": true})");
    Write("Skins/hood", R"({"type": "SkinDataS", "ID": "hood", "Manager": "Lists/Skins", "Price": 100})");
    Write("Skins/robe", R"({"type": "SkinDataS", "ID": "robe", "Manager": "Lists/Skins",
                            "FeaturesToOwn": ["Boards/kite"]})");
    Write("Boards/bike", R"({"type": "VehicleDataS", "ID": "bike", "Manager": "Lists/Boards",
                             "DefaultUnlocked": true, "DefaultOwned": true})");
    Write("Boards/kite", R"({"type": "VehicleDataS", "ID": "kite", "Manager": "Lists/Boards",
                             "VehicleType": "Hover", "TotalUnlockProgress": 3})");
    Write("Lists/Skins", R"({"type": "ListShopDataS", "ID": "skins",
                             "Datas": ["Skins/cap", "Skins/hood", "Skins/robe"]})");
    Write("Lists/Boards",
          R"({"type": "ListShopDataS", "ID": "boards", "Datas": ["Boards/bike", "Boards/kite"]})");
    skins = Load<ListShopDataS>("Lists/Skins");
    boards = Load<ListShopDataS>("Lists/Boards");
    ASSERT_TRUE(skins && boards) << (errors.empty() ? "" : errors[0]);
    hood = skins->GetData("hood");
    robe = skins->GetData("robe");
    // GetData returns the common shop type, and the vehicle fields need the derived one. A record
    // of another type would give null and stop at the assertion below.
    kite = dynamic_cast<VehicleDataS*>(boards->GetData("kite"));
    ASSERT_TRUE(hood && robe && kite);
  }

  ListShopDataS* skins = nullptr;
  ListShopDataS* boards = nullptr;
  ShopDataS* hood = nullptr;
  ShopDataS* robe = nullptr;
  VehicleDataS* kite = nullptr;
};

TEST_F(ShopDataTest, AFreshInstallUsesTheFirstItem) {
  EXPECT_EQ(skins->UsingKey(), "using_item_skins");
  // Nothing is stored yet, so the ID comes from the first item listed, cap.
  EXPECT_EQ(skins->UsingID(), "cap");
  EXPECT_EQ(skins->Using()->ID, "cap");
  EXPECT_TRUE(skins->Using()->IsUsing());
  EXPECT_FALSE(hood->IsUsing());
  EXPECT_EQ(kite->VehicleType, VehicleType::Hover);
  // The pointers are equal, so the link back resolves to the loaded catalogue itself and not to a
  // second copy.
  EXPECT_EQ(kite->Manager.Get(), boards) << "an item refers back to its catalogue";
}

TEST_F(ShopDataTest, UsingFallsBackToTheFirstItemForAStoredIdOfNoItem) {
  store.SetString("using_item_skins", "retired_skin");
  EXPECT_EQ(skins->Using()->ID, "cap");
  // The second read is there for the error count below: the fallback is repeated, the message is
  // not.
  EXPECT_EQ(skins->Using()->ID, "cap");
  EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                          [](const std::string& e) {
                            return e.find("\"retired_skin\" names no item") != std::string::npos;
                          }),
            1)
      << "told once, naming the stored ID";
  EXPECT_EQ(skins->UsingID(), "retired_skin") << "the stored text stays until the next Use";
  EXPECT_TRUE(skins->Using()->IsUsing()) << "the stand-in counts as in use";
  // Use replaces the unknown ID in the store, which ends the fallback.
  hood->Use();
  EXPECT_EQ(store.GetString("using_item_skins", ""), "hood");
  EXPECT_EQ(skins->Using(), hood);
}

TEST_F(ShopDataTest, UseOfTheItemInUseStillStoresSendsAndRaises) {
  // This first call puts hood in use, and clearing the events leaves only the effects of the
  // repeated call.
  hood->Use();
  events.clear();
  hood->Use();
  EXPECT_EQ(events, (std::vector<std::string>{"event use_shop_item id=hood", "using hood -> hood"}));
  EXPECT_TRUE(hood->IsUsing());
  EXPECT_EQ(boards->UsingID(), "bike") << "catalogues keep their own item in use";
}

TEST_F(ShopDataTest, OwnOfALockedItemAnnouncesInOrderAndPutsItInUse) {
  hood->Own("shop");
  // Own finishes the feature's unlock and ownership before its analytics event, and Use comes
  // last. "cap" is the previous item although no ID was stored, because the fallback supplies it.
  EXPECT_EQ(events,
            (std::vector<std::string>{"unlocked hood", "owned hood", "event own id=hood placement=shop",
                                      "event use_shop_item id=hood", "using cap -> hood"}));
  EXPECT_TRUE(hood->IsOwned());
  EXPECT_TRUE(hood->IsUsing());
}

TEST_F(ShopDataTest, OwningAnItemOwnsAndUsesItsLinkedItemOfAnotherCatalogueFirst) {
  robe->Own("win");
  // kite goes through its whole sequence, being put in use included, before robe is stored as
  // owned. Each item changes its own catalogue: bike gives way to kite on the boards, cap to robe
  // among the skins.
  EXPECT_EQ(events, (std::vector<std::string>{
                        "unlocked robe",
                        "unlocked kite",
                        "owned kite",
                        "event own id=kite placement=",
                        "event use_shop_item id=kite",
                        "using bike -> kite",
                        "owned robe",
                        "event own id=robe placement=win",
                        "event use_shop_item id=robe",
                        "using cap -> robe",
                    }));
  EXPECT_TRUE(kite->IsOwned());
  EXPECT_EQ(boards->Using(), kite);
  EXPECT_EQ(skins->Using(), robe);
}

TEST_F(ShopDataTest, LockedAndOwnableItemsFollowCatalogueOrder) {
  // The first locked item in list order is returned: cap is unlocked by default, so hood comes
  // first.
  EXPECT_EQ(skins->LockedSkin(), hood);
  // An ownable item is unlocked but not yet owned. cap is owned already, and hood and robe are
  // still locked.
  EXPECT_TRUE(skins->GetCanOwnSkins().empty());
  robe->Unlock();
  EXPECT_EQ(skins->LockedSkin(), hood);
  EXPECT_EQ(skins->GetCanOwnSkins(), (std::vector<ShopDataS*>{robe}));
  hood->Unlock();
  EXPECT_EQ(skins->LockedSkin(), nullptr) << "every item unlocked";
  // robe was unlocked before hood, yet hood is listed first: the order is the catalogue's, not
  // that of the unlocks.
  EXPECT_EQ(skins->GetCanOwnSkins(), (std::vector<ShopDataS*>{hood, robe}));
  robe->Own("");
  EXPECT_EQ(skins->GetCanOwnSkins(), (std::vector<ShopDataS*>{hood}));
  // hood is unlocked by now and still returned, so this selection does not go by the unlocked
  // flag; hood is the one skin not owned.
  EXPECT_EQ(ShopDataExtension::LockedDatas(skins->Datas()), (std::vector<ShopDataS*>{hood}));
}

TEST_F(ShopDataTest, UnlockProgressReachesTheTotalAtTheLastPoint) {
  EXPECT_EQ(kite->UnlockProgressKey(), "get_skin_progress_kite");
  struct Case {
    int progress;
    float percent;
    bool canUnlock;
  };
  // kite has a total of 3, so 2 points give 2/3 and no unlock yet, while 3 points give exactly 1
  // and allow it.
  for (const Case& c : {Case{0, 0.0f, false}, Case{2, 2.0f / 3.0f, false}, Case{3, 1.0f, true}}) {
    kite->SetUnlockProgress(c.progress);
    EXPECT_EQ(store.GetInt("get_skin_progress_kite", -1), c.progress);
    EXPECT_EQ(kite->UnlockProgress(), c.progress);
    EXPECT_FLOAT_EQ(kite->UnlockPercent(), c.percent) << c.progress;
    EXPECT_EQ(kite->CanUnlock(), c.canUnlock) << c.progress;
  }
  // An item without a total needs no progress.
  EXPECT_TRUE(hood->CanUnlock());
  // hood authors no total and counts as complete, so the percentage must not come from dividing by
  // a missing total.
  EXPECT_FLOAT_EQ(hood->UnlockPercent(), 1.0f);
}

TEST_F(ShopDataTest, AnItemWhoseManagerIsNoCatalogueCannotBeUsed) {
  // The Manager leads to a skin instead of a catalogue. The record still loads, and the link shows
  // its effect only when a catalogue is needed.
  Write("Skins/stray", R"({"type": "SkinDataS", "ID": "stray", "Manager": "Skins/cap"})");
  auto* stray = Load<SkinDataS>("Skins/stray");
  ASSERT_NE(stray, nullptr);
  stray->Own("popup");
  // Ownership does not depend on the catalogue; only the step of putting the item in use fails.
  EXPECT_TRUE(stray->IsOwned());
  EXPECT_FALSE(stray->IsUsing());
  EXPECT_TRUE(ErrorMentions("\"stray\": Manager \"Skins/cap\" is not a shop catalogue"));
  EXPECT_EQ(skins->UsingID(), "cap");
}

}  // namespace
