// The computer riders' routes hold on the navigation mesh built from the worlds as shipped: every link
// attaches, every point stands on the mesh, a path leads from each group's points to the points of
// each of its successors, and from each stage's last group into the next stage's entry group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_build_input.h"
#include "engine/navigation/nav_mesh_link.h"
#include "engine/navigation/navigation_world.h"
#include "engine/store/memory_settings_store.h"
#include "game/datas/data_manager_s.h"
#include "game/datas/stage/list_world_data.h"
#include "game/install.h"
#include "npbot/area/area_point_group.h"
#include "npbot/area/parkour_area.h"

namespace {

// The pointers belong to the instantiated copy of the stage and hold only until its world is
// destroyed at the end of the pass.
struct Stage {
  std::string name;
  NPBot::ParkourArea* area = nullptr;
  std::vector<NPBot::AreaPointGroup*> groups;  // in the order of the "AreaPointGroup" object
};

std::string Where(const engine::Vector3& p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

// References that are gone are skipped, so the result can be shorter than g.Points. The test
// compares the two sizes to notice a lost point.
std::vector<engine::Vector3> PointsOf(const NPBot::AreaPointGroup& g) {
  std::vector<engine::Vector3> out;
  for (const auto& p : g.Points) {
    if (p) out.push_back(p->position());
  }
  return out;
}

class BotRoutesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Game::Install();
    // Settings live in memory, so a run neither reads nor changes stored progress.
    engine::SettingsStore::SetCurrent(&store_);
    engine::Log::SetStderr(false);
    // Error lines are collected instead of printed, and the test demands at the end that there
    // were none.
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors_.emplace_back(line);
    });
  }
  void TearDown() override {
    // The sink holds `this`, so it has to go before the fixture does. The same goes for the
    // current store, which points at a member.
    engine::Log::RemoveSink(sink_);
    engine::Log::SetStderr(true);
    engine::SettingsStore::SetCurrent(nullptr);
  }

  // Every step a bot may take from `from` to `to` has a complete path on the mesh.
  void ExpectWay(const engine::NavigationWorld& nav, const std::string& what,
                 const std::vector<engine::Vector3>& from, const std::vector<engine::Vector3>& to) {
    engine::NavPath path;
    for (const auto& a : from) {
      for (const auto& b : to) {
        // Finding a path is not enough: it may stop short of the goal, so `complete` is asked for
        // too. Every start is paired with every goal, so 3 points before 4 make 12 searches; an
        // empty list makes none.
        const bool found = nav.FindPath(a, b, engine::kNavAllAreas, path);
        EXPECT_TRUE(found && path.complete) << what << ": no path from " << Where(a) << " to " << Where(b);
      }
    }
  }

  engine::MemorySettingsStore store_;
  std::vector<std::string> errors_;
  int sink_ = 0;
};

TEST_F(BotRoutesTest, EveryRouteHoldsOnTheBuiltMesh) {
  engine::Runtime rt;
  engine::Resources& res = rt.resources();
  auto* worlds = res.Load<ListWorldDataS>(DataManagerS::kCatalogueRoot + std::string("/Worlds"));
  ASSERT_NE(worlds, nullptr);
  // Counts the stages that got through the whole loop body. Without it, an empty catalogue would
  // pass with nothing checked.
  std::size_t stagesSeen = 0;
  for (const WorldDataS* record : worlds->Datas()) {
    SCOPED_TRACE(record->Name);
    const engine::SceneObject* worldTemplate = res.LoadTemplate("Worlds/" + record->Name);
    ASSERT_NE(worldTemplate, nullptr);
    engine::SceneObject* world = engine::Instantiate(*worldTemplate);
    ASSERT_NE(world, nullptr);
    std::vector<Stage> stages;
    std::vector<engine::SceneObject*> parts;
    for (const StageDataS* data : record->Datas()) {
      const engine::SceneObject* part = res.LoadTemplate("Stage Dynamic/" + data->Name + " Dynamic");
      ASSERT_NE(part, nullptr) << data->Name;
      // Made as a child of the world, so destroying the world at the end takes the stage parts
      // with it.
      engine::SceneObject* copy = engine::Instantiate(*part, world);
      ASSERT_NE(copy, nullptr);
      parts.push_back(copy);
      Stage s{data->Name, copy->GetComponent<NPBot::ParkourArea>(), {}};
      ASSERT_NE(s.area, nullptr) << data->Name << " has no ParkourArea";
      copy->GetComponentsInChildren(s.groups);
      stages.push_back(std::move(s));
    }

    engine::NavigationWorld& nav = engine::NavigationWorld::Of(rt);
    // Built once all the stage parts are in place, because the floors and links in them belong to
    // the mesh and the paths checked below cross from one stage into the next.
    const engine::NavigationBuildReport report = nav.Rebuild();
    ASSERT_TRUE(report.built) << report.error;
    // Each such link is a failure of its own and does not stop the test, so one run names them
    // all.
    for (const auto& link : report.unattachedLinks) {
      ADD_FAILURE() << "link with an end off the mesh: "
                    << (link ? link->sceneObject().name() : std::string("(gone)"));
    }
    // Every piece on, as while bots are in every stage.
    for (Stage& s : stages) s.area->EnableNavigation(true);

    // Goes by index because the last group of stage i is checked against the entry of stage i + 1.
    for (std::size_t i = 0; i < stages.size(); ++i) {
      const Stage& s = stages[i];
      SCOPED_TRACE(s.name);
      ASSERT_NE(s.area->FirstPointGroup.Get(), nullptr);
      ASSERT_FALSE(s.groups.empty());
      const NPBot::AreaPointGroup* last = nullptr;
      for (const NPBot::AreaPointGroup* g : s.groups) {
        const std::string name = g->sceneObject().name();
        const std::vector<engine::Vector3> points = PointsOf(*g);
        // Comes first, since a lost point would otherwise just be missing from the checks that
        // follow.
        ASSERT_EQ(points.size(), g->Points.size()) << name << ": a point is gone";
        for (const auto& p : points) {
          // A point may lie up to half a metre from the mesh and still count as standing on it.
          const auto onMesh = nav.SamplePosition(p, 0.5f, engine::kNavAllAreas);
          EXPECT_TRUE(onMesh.has_value()) << name << ": point " << Where(p) << " is off the mesh";
        }
        for (const auto& next : g->NextGroups) {
          ASSERT_NE(next.Get(), nullptr) << name;
          ExpectWay(nav, name + " -> " + next->sceneObject().name(), points, PointsOf(*next));
        }
        // A bot heading here walks to these before it runs off or crashes.
        for (const auto& suicide : g->SuicidePoints) {
          ASSERT_NE(suicide.Get(), nullptr) << name;
          const engine::Vector3 p = suicide->sceneObject().transform().position();
          EXPECT_TRUE(nav.SamplePosition(p, 0.5f, engine::kNavAllAreas).has_value())
              << name << ": suicide point " << suicide->sceneObject().name() << " is off the mesh";
        }
        // A group without successors ends the stage. There must be exactly one: a second is
        // reported here, and none at all is caught after the loop.
        if (!g->HasNext()) {
          EXPECT_EQ(last, nullptr) << "two last groups";
          last = g;
        }
      }
      ASSERT_NE(last, nullptr) << "no last group";
      // The last stage of a world has no follower here. In a world of six stages, i = 0 to 4 are
      // joined and i = 5 is skipped.
      if (i + 1 < stages.size()) {
        ExpectWay(nav, std::string(last->sceneObject().name()) + " -> " + stages[i + 1].name + " entry",
                  PointsOf(*last), PointsOf(*stages[i + 1].area->FirstPointGroup));
      }
      ++stagesSeen;
    }
    // The world goes and a frame runs before the next one is built, so the next mesh is not made
    // from this world's pieces.
    engine::SceneObject::Destroy(world);
    rt.Frame(1.0f / 60);
  }
  EXPECT_EQ(stagesSeen, 12u);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

}  // namespace
