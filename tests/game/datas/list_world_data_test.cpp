/*
 * Checks the catalogue of worlds, which treats the stages of its worlds as one numbered sequence.
 * The fixture writes stages, then worlds, then the catalogue, and keeps the loaded catalogue in
 * `worlds`. Unlock flags live in the settings store and the stage records are shared, so a change
 * made through S is seen by the catalogue's own queries. The tests cover index lookup, the search
 * for the last unlocked stage, the reset, the stored selection and the refusal of a catalogue with
 * no first stage.
 */
#include "game/datas/stage/list_world_data.h"

#include <gtest/gtest.h>

#include "data_test_fixture.h"
#include "game/datas/skin_data.h"

namespace {

// World A holds a1 (unlocked by default) and a2; world B holds b1, b2, b3.
class ListWorldDataTest : public DataTest {
 protected:
  // The base SetUp comes first because it sets the root the files are written to. The catalogue is
  // loaded last, since its worlds and their stages must already exist.
  void SetUp() override {
    DataTest::SetUp();
    Stage("a1", true);
    for (const char* id : {"a2", "b1", "b2", "b3"}) Stage(id, false);
    Write("Themes/a", R"({"type": "ThemeConfigS", "ID": "a", "FogColor": "#102030"})");
    Write("Worlds/A", R"({"type": "WorldDataS", "ID": "A", "Theme": "Themes/a",
                          "Datas": ["Stages/a1", "Stages/a2"]})");
    Write("Worlds/B",
          R"({"type": "WorldDataS", "ID": "B", "Datas": ["Stages/b1", "Stages/b2", "Stages/b3"]})");
    Write("Worlds", R"({"type": "ListWorldDataS", "ID": "worlds", "Datas": ["Worlds/A", "Worlds/B"]})");
    worlds = Load<ListWorldDataS>("Worlds");
    ASSERT_NE(worlds, nullptr) << (errors.empty() ? "" : errors[0]);
  }
  void Stage(const std::string& id, bool defaultUnlocked) {
    Write("Stages/" + id, R"({"type": "StageDataS", "ID": ")" + id + R"(", "DefaultUnlocked": )" +
                              (defaultUnlocked ? "true" : "false") + "}");
  }
  // Returns the same instance the worlds hold, because both come from the resource cache.
  StageDataS* S(const std::string& id) { return Load<StageDataS>("Stages/" + id); }

  ListWorldDataS* worlds = nullptr;
};

TEST_F(ListWorldDataTest, GlobalIndicesRunWorldByWorld) {
  // An index is the number of stages in earlier worlds plus the position in its own world: b2 is 2
  // + 1 = 3.
  const std::vector<std::pair<std::string, int>> order{{"a1", 0}, {"a2", 1}, {"b1", 2}, {"b2", 3}, {"b3", 4}};
  for (const auto& [id, index] : order) {
    EXPECT_EQ(worlds->GetIndex(id), index) << id;
    EXPECT_EQ(worlds->GetStage(index)->ID, id);
  }
  EXPECT_EQ(worlds->GetTotalStage(), 5);
  EXPECT_EQ(worlds->FirstLand()->ID, "a1");
  // An unknown ID gives 0, which is also the index of a1, so the result alone does not tell the
  // two apart.
  EXPECT_EQ(worlds->GetIndex("nowhere"), 0);
  // The valid range is 0 to 4; 5 is the first index past the end, and indices on either side of
  // the range give the first stage.
  for (int outside : {5, 6, -1, 1000}) EXPECT_EQ(worlds->GetStage(outside)->ID, "a1") << outside;

  EXPECT_EQ(worlds->FindWorld("b3")->ID, "B");
  EXPECT_EQ(worlds->FindWorld("a2")->ID, "A");
  EXPECT_EQ(worlds->FindWorld("nowhere")->ID, "A");
  const ThemeConfigS* theme = worlds->Datas()[0]->Theme.Get();
  ASSERT_NE(theme, nullptr);
  // Each pair of hex digits is one channel divided by 255, so "10" is 16/255.
  EXPECT_EQ(theme->FogColor, engine::Color(0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f));
  EXPECT_TRUE(worlds->Datas()[1]->Theme.empty());
}

TEST_F(ListWorldDataTest, LastUnlockedStageScansWorldsLastFirst) {
  struct Case {
    std::vector<std::string> unlocked;
    std::vector<std::string> locked;
    std::string last;
    int index;
  };
  // The last world holding an unlocked stage decides, and within it the last such stage. With b1,
  // a2 and b3 unlocked, world B is looked at first and gives b3, index 4, whatever the state of A.
  const std::vector<Case> cases{
      {{}, {}, "a1", 0},  // only the default
      {{"a2"}, {}, "a2", 1},
      {{"b1"}, {}, "b1", 2},  // a2 still locked: B's answer wins
      {{"b1", "a2", "b3"}, {}, "b3", 4},
      {{"b2"}, {"a1"}, "b2", 3},
      {{}, {"a1"}, "a1", 0},  // nothing unlocked anywhere: the first stage
  };
  for (const Case& c : cases) {
    // The flags live in the store, so emptying it returns each stage to its authored default: a1
    // unlocked, the others locked.
    store.DeleteAll();
    for (const std::string& id : c.unlocked) S(id)->Unlock();
    for (const std::string& id : c.locked) S(id)->SetIsUnlocked(false);
    EXPECT_EQ(worlds->GetLastUnlockedStage()->ID, c.last) << c.last;
    EXPECT_EQ(worlds->GetLastUnlockedStageIndex(), c.index) << c.last;
  }

  store.DeleteAll();
  // The fallback to the first stage belongs to the catalogue; a single world with nothing unlocked
  // returns null, which a caller has to handle.
  EXPECT_EQ(worlds->Datas()[1]->GetLastUnlockedStage(), nullptr) << "world B has nothing unlocked";
}

TEST_F(ListWorldDataTest, ResetDatasRelocksPlayedStagesAndKeepsOwnership) {
  Write("Shop", R"({"type": "ListShopDataS", "ID": "shop", "Datas": ["Skins/cap"]})");
  Write("Skins/cap", R"({"type": "SkinDataS", "ID": "cap", "Manager": "Shop"})");
  auto* cap = Load<SkinDataS>("Skins/cap");
  ASSERT_NE(cap, nullptr);
  cap->SetIsOwned(true);
  // Coins share the store with the stage flags, so this value shows that a reset does not wipe the
  // whole store.
  store.SetInt("coin", 250);
  S("a2")->Unlock();
  S("b1")->Unlock();
  // a1 is locked by hand so that the reset must bring back its default, not merely lock the
  // stages.
  S("a1")->SetIsUnlocked(false);
  // Owned and unlocked are separate flags: after the reset b2 is locked again but still owned.
  S("b2")->SetIsOwned(true);
  ListWorldDataS::SetSelectedWorldID("B");
  EXPECT_TRUE(ListWorldDataS::IsSelectedWorld());

  worlds->ResetDatas();

  EXPECT_TRUE(S("a1")->IsUnlocked()) << "back to its default";
  for (const char* id : {"a2", "b1", "b2", "b3"}) EXPECT_FALSE(S(id)->IsUnlocked()) << id;
  EXPECT_TRUE(S("b2")->IsOwned());
  EXPECT_TRUE(cap->IsOwned());
  EXPECT_EQ(store.GetInt("coin", 0), 250);
  EXPECT_EQ(store.GetString("selected_world_id", "unset"), "");
  EXPECT_FALSE(ListWorldDataS::IsSelectedWorld());
  EXPECT_EQ(worlds->GetLastUnlockedStage()->ID, "a1");
}

TEST_F(ListWorldDataTest, SelectedWorldIsStored) {
  EXPECT_EQ(ListWorldDataS::SelectedWorldID(), "");
  ListWorldDataS::SetSelectedWorldID("B");
  EXPECT_EQ(store.GetString("selected_world_id", ""), "B");
  EXPECT_EQ(ListWorldDataS::SelectedWorldID(), "B");
}

TEST_F(ListWorldDataTest, ACatalogueWithoutAFirstStageIsRefused) {
  Write("Worlds/Empty", R"({"type": "WorldDataS", "ID": "Empty", "Datas": []})");
  // The second world has three stages, yet the catalogue is refused: the fallbacks tested above
  // need a stage in the first world.
  Write("NoStart", R"({"type": "ListWorldDataS", "ID": "no_start", "Datas": ["Worlds/Empty", "Worlds/B"]})");
  Write("NoWorld", R"({"type": "ListWorldDataS", "ID": "no_world", "Datas": []})");
  EXPECT_EQ(Load<ListWorldDataS>("NoStart"), nullptr);
  EXPECT_TRUE(ErrorMentions("NoStart.json")) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(Load<ListWorldDataS>("NoWorld"), nullptr);
  EXPECT_TRUE(ErrorMentions("first world needs at least one stage"));
}

}  // namespace
