// Every world of the catalogue has its authored template, baked scenery and per-stage dynamic parts,
// and the template's stages and checkpoints follow the record's stages in course order. The stages'
// dynamic parts come to life without complaint and, between them, hold every kind of level object.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/assets/type_registry.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/store/log_capture.h"
#include "engine/store/memory_settings_store.h"
#include "game/datas/data_manager_s.h"
#include "game/datas/stage/list_world_data.h"
#include "game/install.h"
#include "game/stage/world_manager_s.h"

namespace {

// Walks from each catalogue record to its authored template and compares the two position by
// position, so a stage that is missing, extra or out of course order fails here. Pointer checks
// use ASSERT because later lines dereference the result; other mismatches use EXPECT so that the
// run goes on to the next check.
TEST(WorldTemplatesTest, EveryWorldMatchesItsRecord) {
  Game::Install();
  engine::MemorySettingsStore store;
  engine::SettingsStore::SetCurrent(&store);
  engine::Log::SetStderr(false);
  testing_support::LogCapture log;
  {
    // The inner block ends the runtime's life while the settings store and the log capture still
    // stand, so an error logged during its teardown also reaches the check at the end.
    engine::Runtime rt;
    engine::Resources& res = rt.resources();
    ListWorldDataS* worlds = res.Load<ListWorldDataS>(DataManagerS::kCatalogueRoot + std::string("/Worlds"));
    ASSERT_NE(worlds, nullptr);
    // An empty catalogue would skip the loop and let the test pass without checking a world.
    ASSERT_FALSE(worlds->Datas().empty());
    for (const WorldDataS* record : worlds->Datas()) {
      ASSERT_NE(record, nullptr);
      SCOPED_TRACE(record->Name);
      const engine::SceneObject* root = res.LoadTemplate("Worlds/" + record->Name);
      ASSERT_NE(root, nullptr);
      const WorldManagerS* world = root->GetComponent<WorldManagerS>();
      ASSERT_NE(world, nullptr);
      EXPECT_EQ(world->world.Get(), record);
      // Both lists must match the record's length before the loop, because one index reads all
      // three.
      ASSERT_EQ(world->stages.size(), record->Datas().size());
      ASSERT_EQ(world->checkPoints.size(), record->Datas().size());
      for (std::size_t i = 0; i < world->stages.size(); ++i) {
        const StageS* stage = world->stages[i].Get();
        ASSERT_NE(stage, nullptr);
        const StageDataS* data = record->Datas()[i];
        EXPECT_TRUE(stage->IsMine(data)) << "stage " << i;
        const CheckPointS* cp = stage->CheckPoint.Get();
        ASSERT_NE(cp, nullptr);
        // The checkpoint is reachable through its stage and through the world's own list; both
        // routes must give the same object at index i, and it must point back to the same stage
        // record.
        EXPECT_EQ(world->checkPoints[i].Get(), cp);
        EXPECT_EQ(cp->Stage.Get(), data);
        EXPECT_NE(cp->StartPoint.Get(), nullptr);
        EXPECT_NE(cp->particle.Get(), nullptr) << "checkpoint burst '" << cp->particle.path() << "'";
        EXPECT_TRUE(res.Exists("Stage Dynamic/" + stage->DynamicAssetName())) << stage->DynamicAssetName();
      }
      EXPECT_TRUE(res.Exists("Baked World/" + record->Name + " Baked"));
    }
  }
  engine::Log::SetStderr(true);
  engine::SettingsStore::SetCurrent(nullptr);
  EXPECT_FALSE(log.HasError({})) << "a world template logged an error";
}

// The kinds a course can hold; each must stand on at least one stage.
constexpr const char* kLevelObjectTypes[] = {"TrapGroundS",
                                             "GlassS",
                                             "IceGround",
                                             "DisapearGroundS",
                                             "DisableObjectGroundS",
                                             "KinematicGroup",
                                             "TrapS",
                                             "HiddenTrapS",
                                             "SpeedBoost",
                                             "SnowZone",
                                             "RestartTriggerS",
                                             "SpringS",
                                             "SpringBombS",
                                             "EnvironmentForceS",
                                             "MovingZoneS",
                                             "WatchAdsTriggerS",
                                             "SpiralSortS",
                                             "BlockPopupAreaS",
                                             "DeadGroundS",
                                             "HoleCheckS",
                                             "MoveObjectS",
                                             "TransporterS",
                                             "ShipS",
                                             "TransportReseterS",
                                             "BizierRouteS",
                                             "BizierPointCreator",
                                             "CoinS",
                                             "GetBoosterPointS",
                                             "GetSkinPointS"};

// Adds the registered name of each component on the object and, by recursion, on its descendants.
// The set keeps one entry per name, so repeats across stages do no harm.
void CollectTypes(const engine::SceneObject& o, std::set<std::string>& out) {
  for (const auto& c : o.components()) {
    // typeid on the dereferenced component gives its own class rather than a base, so a derived
    // kind does not count as its parent. An unregistered class yields null and is passed over.
    if (const engine::TypeInfo* info = engine::TypeRegistry::Find(std::type_index(typeid(*c))))
      out.insert(info->name);
  }
  for (const auto& child : o.children()) CollectTypes(*child, out);
}

TEST(WorldTemplatesTest, StagePartsComeToLifeAndHoldEveryKindOfLevelObject) {
  Game::Install();
  engine::MemorySettingsStore store;
  engine::SettingsStore::SetCurrent(&store);
  engine::Log::SetStderr(false);
  std::vector<std::string> errors;
  // The sink writes into a local vector by reference, so it must be removed before that vector
  // goes away. emplace_back copies the characters, which keeps the text after the view has ended.
  const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Error) errors.emplace_back(line);
  });
  std::set<std::string> found;
  std::size_t parts = 0;
  {
    engine::Runtime rt;
    engine::Resources& res = rt.resources();
    ListWorldDataS* worlds = res.Load<ListWorldDataS>(DataManagerS::kCatalogueRoot + std::string("/Worlds"));
    ASSERT_NE(worlds, nullptr);
    for (const WorldDataS* record : worlds->Datas()) {
      for (const StageDataS* stage : record->Datas()) {
        // The path comes straight from the record's name: a stage named A needs Stage Dynamic/A
        // Dynamic.
        const std::string path = "Stage Dynamic/" + stage->Name + " Dynamic";
        const engine::SceneObject* part = res.LoadTemplate(path);
        ASSERT_NE(part, nullptr) << path;
        // Types are gathered from the template and not from the running copy, so what the parts do
        // later cannot change the tally.
        CollectTypes(*part, found);
        // Alive: movers start, gift points look up their prizes, references resolve.
        ASSERT_NE(engine::Instantiate(*part), nullptr) << path;
        ++parts;
      }
    }
    // The parts of all worlds stand in one runtime for 30 frames of 1/60 s, half a second, which
    // gives their update code a chance to log errors.
    for (int i = 0; i < 30; ++i) rt.Frame(1.0f / 60);
  }
  engine::Log::RemoveSink(sink);
  engine::Log::SetStderr(true);
  engine::SettingsStore::SetCurrent(nullptr);
  // Counts stages over all worlds together, so adding or removing a stage means changing this
  // number.
  EXPECT_EQ(parts, 12u);
  // gtest evaluates the streamed message only on failure, so front() is not reached on an empty
  // vector.
  EXPECT_TRUE(errors.empty()) << errors.front();
  for (const char* type : kLevelObjectTypes) EXPECT_TRUE(found.count(type)) << type << " stands on no stage";
}

}  // namespace
