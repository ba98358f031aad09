// The shipped catalogues under assets/Datas load and hold together.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "data_test_fixture.h"
#include "game/booster/kinds/double_jump_booster.h"
#include "game/booster/kinds/fly_booster.h"
#include "game/booster/kinds/high_jump_booster.h"
#include "game/booster/kinds/recoil_booster.h"
#include "game/booster/kinds/shield_booster.h"
#include "game/datas/booster/list_booster.h"
#include "game/datas/configs/character_sound_config.h"
#include "game/datas/configs/game_configs.h"
#include "game/datas/skin_data.h"
#include "game/datas/stage/list_world_data.h"
#include "game/datas/vehicle_data.h"

namespace {

// The base fixture is set up first and then switched to the shipped assets. LoadList adds the
// common folder, so Skins is loaded from Datas/_List/Skins.
class AuthoredCataloguesTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    UseAuthoredAssets();
  }
  template <class T>
  T* LoadList(const std::string& name) {
    return Load<T>("Datas/_List/" + name);
  }
};

bool IsLowerSnakeCase(const std::string& id) {
  // The whole string has to match: high_jump passes, while High_jump, high__jump, high_ and 2jump
  // do not. The pattern is static, so it is built once for all calls.
  static const std::regex pattern("[a-z][a-z0-9]*(_[a-z0-9]+)*");
  return std::regex_match(id, pattern);
}

// Every item's ID is lower_snake_case, and no two items share one.
template <class T>
void ExpectIds(const ListBaseData<T>& list, std::set<std::string>& seen) {
  // The list's own ID is checked for form but not added to the seen set. A world is both an item
  // of the world list and a list of stages, so adding it here would report it as repeated.
  EXPECT_TRUE(IsLowerSnakeCase(list.ID)) << list.ID;
  for (const T* item : list.Datas()) {
    EXPECT_TRUE(IsLowerSnakeCase(item->ID)) << item->ID;
    // The set belongs to the caller, which passes the same one for several lists, so an ID has to
    // be unique across all of them.
    EXPECT_TRUE(seen.insert(item->ID).second) << "repeated ID " << item->ID;
    EXPECT_FALSE(item->Name.empty()) << item->ID;
  }
}

// Item is the concrete type that the entries of this shop must have, since the list itself only
// knows them as ShopDataS. A failed ASSERT in here ends this helper but not the test that called
// it.
template <class Item>
void ExpectShop(ListShopDataS& list, const std::string& id) {
  EXPECT_EQ(list.ID, id);
  ASSERT_GE(list.Datas().size(), 2u);
  for (std::size_t i = 0; i < list.Datas().size(); ++i) {
    ShopDataS* item = list.Datas()[i];
    EXPECT_NE(dynamic_cast<Item*>(item), nullptr) << item->ID;
    // Each item points back at its catalogue, and the comparison is by address, so it must be this
    // very list and not an equal copy.
    EXPECT_EQ(item->Manager.Get(), &list) << item->ID << " names another catalogue";
    // Only the first item is free from the start. The others need a positive unlock goal and a
    // positive price, as zero would give them away.
    const bool first = i == 0;
    EXPECT_EQ(item->DefaultUnlocked, first) << item->ID;
    EXPECT_EQ(item->DefaultOwned, first) << item->ID;
    if (!first) {
      EXPECT_GT(item->TotalUnlockProgress, 0) << item->ID << " cannot be earned by play";
      EXPECT_GT(item->Price, 0) << item->ID;
    }
  }
  // The item in use has to be the first one, which is also the only one owned by default.
  EXPECT_EQ(list.Using(), list.Datas().front());
}

TEST_F(AuthoredCataloguesTest, ShopCataloguesAreConsistent) {
  auto* skins = LoadList<ListShopDataS>("Skins");
  auto* boards = LoadList<ListShopDataS>("Boards");
  // The message quotes the first collected error, and the empty check keeps it from indexing an
  // empty list.
  ASSERT_TRUE(skins && boards) << (errors.empty() ? "" : errors[0]);
  std::set<std::string> ids;
  // Both shops share one set of IDs, so a skin and a board may not have the same ID either.
  ExpectIds(*skins, ids);
  ExpectIds(*boards, ids);
  ExpectShop<SkinDataS>(*skins, "skins");
  ExpectShop<VehicleDataS>(*boards, "boards");
  EXPECT_GE(skins->Datas().size(), 6u);
  EXPECT_GE(boards->Datas().size(), 4u);

  std::set<VehicleType> types;
  for (ShopDataS* item : boards->Datas()) types.insert(dynamic_cast<VehicleDataS*>(item)->VehicleType);
  // Comparing sets ignores how many boards there are of each type. It requires each of the three
  // types at least once and nothing else.
  EXPECT_EQ(types, (std::set<VehicleType>{VehicleType::Bike, VehicleType::Hover, VehicleType::OneWheel}));
}

TEST_F(AuthoredCataloguesTest, WorldsAreTwoOfSixStagesStartingUnlocked) {
  auto* worlds = LoadList<ListWorldDataS>("Worlds");
  ASSERT_NE(worlds, nullptr) << (errors.empty() ? "" : errors[0]);
  std::set<std::string> ids;
  ExpectIds(*worlds, ids);
  ASSERT_EQ(worlds->Datas().size(), 2u);
  // World and stage names go into the same set because both turn into resource paths, so a stage
  // may not be named like a world or like a stage of the other world.
  std::set<std::string> names;
  for (WorldDataS* world : worlds->Datas()) {
    ExpectIds(*world, ids);  // the stages
    EXPECT_EQ(world->Datas().size(), 6u) << world->ID;
    EXPECT_NE(world->Theme.Get(), nullptr) << world->ID;
    // Names become resource paths of the world and of each stage's parts.
    EXPECT_TRUE(names.insert(world->Name).second) << world->Name;
    for (StageDataS* stage : world->Datas()) EXPECT_TRUE(names.insert(stage->Name).second) << stage->Name;
  }
  // Two worlds of six stages each give 12. The flat index used below runs from 0 to 11 across
  // both.
  EXPECT_EQ(worlds->GetTotalStage(), 12);
  EXPECT_TRUE(worlds->FirstLand()->DefaultUnlocked);
  // Starts at 1 because stage 0 is the first land, the only one unlocked by default. That makes it
  // the last unlocked stage as well.
  for (int i = 1; i < worlds->GetTotalStage(); ++i) EXPECT_FALSE(worlds->GetStage(i)->DefaultUnlocked) << i;
  EXPECT_EQ(worlds->GetLastUnlockedStage(), worlds->FirstLand());
}

TEST_F(AuthoredCataloguesTest, EveryBoosterKindIsListedOnce) {
  auto* boosters = LoadList<ListBoosterS>("Boosters");
  ASSERT_NE(boosters, nullptr) << (errors.empty() ? "" : errors[0]);
  std::set<std::string> ids;
  ExpectIds(*boosters, ids);
  // Each booster is matched by its dynamic type, and a successful cast adds one to that kind's
  // counter.
  int fly = 0, high = 0, twice = 0, recoil = 0, shield = 0;
  for (BoosterS* b : boosters->Datas()) {
    EXPECT_GT(b->TimeUse, 0) << b->ID;
    EXPECT_GT(b->Price, 0) << b->ID;
    if (auto* f = dynamic_cast<FlyBoosterS*>(b)) {
      ++fly;
      ASSERT_NE(f->FlyBike.Get(), nullptr) << "the fly booster needs its vehicle";
    }
    high += dynamic_cast<HighJumpBoosterS*>(b) != nullptr;
    twice += dynamic_cast<DoubleJumpBoosterS*>(b) != nullptr;
    recoil += dynamic_cast<RecoilBoosterS*>(b) != nullptr;
    shield += dynamic_cast<ShieldBoosterS*>(b) != nullptr;
  }
  // Comparing the counters together shows all five in a failure, in the order fly, high, twice,
  // recoil, shield.
  EXPECT_EQ(std::vector<int>({fly, high, twice, recoil, shield}), std::vector<int>({1, 1, 1, 1, 1}));
}

TEST_F(AuthoredCataloguesTest, ConfigurationAssetsLoad) {
  auto* configs = Load<GameConfigsS>("Datas/Configs/GameConfigs");
  auto* sounds = Load<CharacterSoundConfigS>("Datas/Configs/CharacterSoundConfig");
  ASSERT_TRUE(configs && sounds) << (errors.empty() ? "" : errors[0]);
  EXPECT_FLOAT_EQ(configs->SlomoSpeed, 0.3f);
  EXPECT_NE(configs->Audio.Get(), nullptr);
  EXPECT_FALSE(sounds->JumpSounds.empty());
  EXPECT_FALSE(sounds->LandingSounds.empty());
  // Non-null results are not enough: a problem logged while either configuration was loading fails
  // the test too.
  EXPECT_TRUE(errors.empty());
}

}  // namespace
