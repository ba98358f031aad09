/*
 * Checks how a catalogue loads the items it lists and when it is refused as a whole. Each test
 * writes item files first and then a list naming them by path, since loading the list also loads
 * its items. Lookups then go by ID, while the errors name an item by its position in Datas and its
 * path. Stages serve as the main example, with a booster list as a second item type.
 */
#include "game/datas/list_base_data.h"

#include <gtest/gtest.h>

#include "data_test_fixture.h"
#include "game/datas/booster/list_booster.h"
#include "game/datas/stage/list_stage_data.h"

namespace {

using ListBaseDataTest = DataTest;

TEST_F(ListBaseDataTest, ItemsLoadWithTheCatalogueInAuthoredOrder) {
  Write("Stages/s1", R"({"type": "StageDataS", "ID": "s1", "Name": "First"})");
  Write("Stages/s2", R"({"type": "StageDataS", "ID": "s2", "Name": "Second"})");
  // s2 is listed before s1, against both the alphabet and the order of writing, so only the order
  // in Datas can explain the result below.
  Write("Stages", R"({"type": "ListStageDataS", "ID": "stages", "Datas": ["Stages/s2", "Stages/s1"]})");
  auto* list = Load<ListStageDataS>("Stages");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Datas().size(), 2u);
  EXPECT_EQ(list->Datas()[0]->ID, "s2");
  EXPECT_EQ(list->Datas()[1], Load<StageDataS>("Stages/s1")) << "the items are the shared loaded assets";
  const StageDataS* s1 = list->GetData("s1");
  ASSERT_NE(s1, nullptr);
  EXPECT_EQ(s1->Name, "First");
  EXPECT_EQ(list->GetData("S1"), nullptr) << "IDs compare case-sensitively";
  EXPECT_TRUE(list->Has("s2"));
  EXPECT_FALSE(list->Has(""));
  EXPECT_TRUE(list->Datas()[0]->HasSameID(list->GetData("s2")));
  EXPECT_FALSE(list->Datas()[0]->HasSameID(nullptr));
}

TEST_F(ListBaseDataTest, AnItemThatDoesNotLoadAsTheItemTypeRefusesTheCatalogue) {
  Write("Stages/good", R"({"type": "StageDataS", "ID": "good"})");
  // The text stops after the ID's colon, so it fails as JSON before its fields matter.
  Write("Stages/broken", R"({"type": "StageDataS", "ID": )");
  Write("Stages/unknown_field", R"({"type": "StageDataS", "ID": "x", "Colour": 3})");
  // This record is valid in itself; it fails only as an item of a stage list.
  Write("Boosters/theme", R"({"type": "ThemeConfigS", "ID": "theme"})");
  struct Case {
    std::string item;
    std::string error;
  };
  const std::vector<Case> cases{
      {"Stages/missing", "missing resource \"Stages/missing\""},
      {"Stages/broken", "Datas/1: \"Stages/broken\" did not load as StageDataS"},
      {"Stages/unknown_field", "Datas/1: \"Stages/unknown_field\" did not load as StageDataS"},
      {"Boosters/theme", "Datas/1: \"Boosters/theme\" did not load as StageDataS"},
      {"", "Datas/1: \"\" did not load as StageDataS"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Without this, a message from an earlier case could satisfy the checks of this one.
    errors.clear();
    const std::string path = "Lists/case_" + std::to_string(n++);
    // The good stage takes index 0, so the faulty item is the one reported as Datas/1; one bad
    // item is enough to refuse the list.
    Write(path, R"({"type": "ListStageDataS", "ID": "l", "Datas": ["Stages/good", ")" + c.item + "\"]}");
    EXPECT_EQ(Load<ListStageDataS>(path), nullptr) << c.item;
    EXPECT_TRUE(ErrorMentions(c.error)) << c.item << ": " << (errors.empty() ? "no error" : errors.back());
    EXPECT_TRUE(ErrorMentions(path + ".json")) << "the catalogue's file is named";
  }

  // A stage is not a booster either.
  Write("Lists/boosters", R"({"type": "ListBoosterS", "ID": "b", "Datas": ["Stages/good"]})");
  EXPECT_EQ(Load<ListBoosterS>("Lists/boosters"), nullptr);
  EXPECT_TRUE(ErrorMentions("Datas/0: \"Stages/good\" did not load as BoosterS"));
}

}  // namespace
