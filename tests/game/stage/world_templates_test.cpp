// Every world of the catalogue has its authored template, baked scenery and per-stage dynamic parts,
// and the template's stages and checkpoints follow the record's stages in course order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/store/log_capture.h"
#include "engine/store/memory_settings_store.h"
#include "game/datas/stage/list_world_data.h"
#include "game/install.h"
#include "game/managers/data_manager_s.h"
#include "game/stage/world_manager_s.h"

namespace {

TEST(WorldTemplatesTest, EveryWorldMatchesItsRecord) {
  Game::Install();
  engine::MemorySettingsStore store;
  engine::SettingsStore::SetCurrent(&store);
  engine::Log::SetStderr(false);
  testing_support::LogCapture log;
  {
    engine::Runtime rt;
    engine::Resources& res = rt.resources();
    ListWorldDataS* worlds = res.Load<ListWorldDataS>(DataManagerS::kCatalogueRoot + std::string("/Worlds"));
    ASSERT_NE(worlds, nullptr);
    ASSERT_FALSE(worlds->Datas().empty());
    for (const WorldDataS* record : worlds->Datas()) {
      ASSERT_NE(record, nullptr);
      SCOPED_TRACE(record->Name);
      const engine::SceneObject* root = res.LoadTemplate("Worlds/" + record->Name);
      ASSERT_NE(root, nullptr);
      const WorldManagerS* world = root->GetComponent<WorldManagerS>();
      ASSERT_NE(world, nullptr);
      EXPECT_EQ(world->world.Get(), record);
      ASSERT_EQ(world->stages.size(), record->Datas().size());
      ASSERT_EQ(world->checkPoints.size(), record->Datas().size());
      for (std::size_t i = 0; i < world->stages.size(); ++i) {
        const StageS* stage = world->stages[i].Get();
        ASSERT_NE(stage, nullptr);
        const StageDataS* data = record->Datas()[i];
        EXPECT_TRUE(stage->IsMine(data)) << "stage " << i;
        const CheckPointS* cp = stage->CheckPoint.Get();
        ASSERT_NE(cp, nullptr);
        EXPECT_EQ(world->checkPoints[i].Get(), cp);
        EXPECT_EQ(cp->Stage.Get(), data);
        EXPECT_NE(cp->StartPoint.Get(), nullptr);
        EXPECT_TRUE(res.Exists("Stage Dynamic/" + stage->DynamicAssetName())) << stage->DynamicAssetName();
      }
      EXPECT_TRUE(res.Exists("Baked World/" + record->Name + " Baked"));
    }
  }
  engine::Log::SetStderr(true);
  engine::SettingsStore::SetCurrent(nullptr);
  EXPECT_FALSE(log.HasError({})) << "a world template logged an error";
}

}  // namespace
