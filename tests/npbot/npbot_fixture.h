#pragma once
// Small hand-built courses for the opponents: box platforms with one navigation surface over them, the
// parkour areas of their stages, a bot template (JSON, as content authors it) with a test bot that
// probes with plain rays, and a smoke puff that counts its spawns.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/scratch_assets.h"
#include "engine/assets/type_registry.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_link.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation_world.h"
#include "engine/navigation/register_navigation_types.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/register_physics_types.h"
#include "engine/ui/register_ui_types.h"
#include "kodo/install.h"
#include "kodo/pool/pool_objects.h"
#include "npbot/area/area_point_group.h"
#include "npbot/area/bot_suicide_point.h"
#include "npbot/area/off_mesh_link_extension.h"
#include "npbot/area/parkour_area.h"
#include "npbot/area/parkour_area_manager.h"
#include "npbot/bot/agent_controller.h"
#include "npbot/bot/parkour_bot.h"
#include "npbot/install.h"
#include "npbot/manager/parkour_bot_manager.h"

namespace npbot_test {

using engine::SceneObject;
using engine::Vector3;

/// Probes with rays: ground from 1 m above to 1 m below the origin, a wall within 0.6 m ahead at knee
/// height.
class TestBot : public NPBot::ParkourBot {
 public:
  int connections = 0;
  int completedTargets = 0;

  bool CheckGround(engine::RaycastHit& hit, float) override {
    return engine::Physics::Raycast(transform().position() + Vector3{0, 1, 0}, Vector3::Down(), 2,
                                    engine::Physics::kAllLayers, hit);
  }
  bool CheckFront(engine::RaycastHit& hit) override {
    return engine::Physics::Raycast(transform().position() + Vector3{0, 0.5f, 0}, transform().forward(), 0.6f,
                                    engine::Physics::kAllLayers, hit);
  }
  void OnConnected() override { ++connections; }
  void OnCompleteTarget() override { ++completedTargets; }

  static void Reflect(engine::TypeBuilder<TestBot>& t) { ParkourBot::Reflect(t); }
};

/// A puff that counts how often it was spawned (all copies together).
class TestSmoke : public KodoExtension::RecyclableObject {
 public:
  static inline int spawned = 0;
  void OnSpawn() override {
    ++spawned;
    RecyclableObject::OnSpawn();
  }
  static void Reflect(engine::TypeBuilder<TestSmoke>& t) { RecyclableObject::Reflect(t); }
};

inline void RegisterTypes() {
  engine::RegisterPhysicsTypes();
  engine::RegisterNavigationTypes();
  KodoExtension::Install();
  NPBot::Install();
  engine::TypeRegistry::RegisterComponent<TestBot>("TestBot");
  engine::TypeRegistry::RegisterComponent<TestSmoke>("TestSmoke");
}

/// The bot template as content writes it; `extra` adds fields to the TestBot entry (",\"maxDie\": 1").
inline std::string BotTemplateJson(const std::string& extra = "") {
  return R"({
  "name": "TestBot",
  "components": [
    { "type": "NavMeshAgent", "speed": 8, "acceleration": 40, "angularSpeed": 720, "radius": 0.4,
      "height": 1.8, "autoTraverseOffMeshLink": false },
    { "type": "AgentController", "baseAcceleration": 5, "baseAngularSpeed": 90, "maxBoostSpeed": 8,
      "timeBoostSpeed": 2, "baseJumpTime": 0.1, "minJumpTime": 0.4, "jumpForce": 1.5, "jumpLookSpeed": 8 },
    { "type": "TestBot", "controller": ".", "nameText": "Name", "smokeEffect": "Prefabs/TestSmoke",
      "checkDieDelay": { "timeDelayMin": 1, "timeDelayMax": 1 },
      "checkRestDelay": { "timeDelayMin": 1, "timeDelayMax": 1 },
      "minTimeRest": 1, "maxTimeRest": 1,
      "HigherConfigs": [ { "MoveSpeed": 8 } ], "LowerConfigs": [ { "MoveSpeed": 8 } ],
      "maxDie": 3, "timeRevive": 1, "timeWaitDisconnect": 0.5)" +
         extra + R"( }
  ],
  "children": [ { "name": "Name", "components": [ { "type": "NamePlateFP" } ] } ]
})";
}

class NpbotFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 60.0f;

  NpbotFixture() : assets_("npbot_test") {
    RegisterTypes();
    engine::Random::InitState(7);
    TestSmoke::spawned = 0;
    assets_.Write("Prefabs/TestSmoke",
                  R"({ "name": "TestSmoke", "components": [ { "type": "TestSmoke" } ] })");
    assets_.Write("Datas/Names", R"({ "type": "NameDatas", "Names": ["Ann", "Bo", "Cy"] })");
    WriteBotTemplate();
  }

  void WriteBotTemplate(const std::string& extra = "") {
    assets_.Write("Prefabs/TestBot", BotTemplateJson(extra));
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(kStep);
  }
  /// Runs frames until `done` answers true; false when it did not within `limit` frames.
  bool FramesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      rt.Frame(kStep);
    }
    return done();
  }

  /// A static box whose top face is at `top`, spanning x0 … x1 and z0 … z1.
  SceneObject* Platform(const std::string& name, float x0, float x1, float z0, float z1, float top,
                        float thickness = 1.0f) {
    SceneObject* o = SceneObject::Create(name);
    o->transform().SetPosition({(x0 + x1) / 2, top - thickness / 2, (z0 + z1) / 2});
    o->AddComponent<engine::BoxCollider>()->size = {x1 - x0, thickness, z1 - z0};
    return o;
  }
  /// One surface over everything built so far, then the mesh.
  void BuildNavigation() {
    SceneObject* o = SceneObject::Create("Surface");
    auto* surface = o->AddComponent<engine::NavMeshSurface>();
    surface->size = {400, 200, 400};
    surfaces.push_back(surface);
    const engine::NavigationBuildReport report = engine::NavigationWorld::Of(rt).Rebuild();
    ASSERT_TRUE(report.built) << report.error;
  }
  engine::NavMeshLink* Link(Vector3 start, Vector3 end, float bonusForce) {
    SceneObject* o = SceneObject::Create("Link");
    auto* link = o->AddComponent<engine::NavMeshLink>();
    link->startPoint = start;
    link->endPoint = end;
    link->width = 1.0f;
    o->AddComponent<NPBot::OffMeshLinkExtension>()->BonusForce = bonusForce;
    return link;
  }

  NPBot::AreaPointGroup* Group(const std::string& name, const std::vector<Vector3>& points) {
    SceneObject* o = SceneObject::Create(name);
    auto* group = o->AddComponent<NPBot::AreaPointGroup>();
    for (std::size_t i = 0; i < points.size(); ++i) {
      SceneObject* p = SceneObject::Create(name + " point " + std::to_string(i), o);
      p->transform().SetPosition(points[i]);
      group->Points.emplace_back(&p->transform());
    }
    return group;
  }
  NPBot::BotSuicidePoint* SuicidePoint(NPBot::AreaPointGroup* group, Vector3 at, NPBot::SuicideType type,
                                       float crashDistance = 0.5f) {
    SceneObject* o = SceneObject::Create("Suicide", &group->sceneObject());
    o->transform().SetPosition(at);
    auto* point = o->AddComponent<NPBot::BotSuicidePoint>();
    point->SuicideType = type;
    point->CrashDistance = crashDistance;
    group->SuicidePoints.emplace_back(point);
    return point;
  }

  /// Managers of areas and bots, as the scene holds them.
  void Managers() {
    SceneObject* o = SceneObject::Create("Bots");
    areaManager = o->AddComponent<NPBot::ParkourAreaManager>();
    botManager = o->AddComponent<NPBot::ParkourBotManager>();
    botManager->nameDatas = engine::AssetRef<NPBot::NameDatas>("Datas/Names");
    botManager->botTemplate = engine::AssetRef<NPBot::ParkourBot>("Prefabs/TestBot");
    player = std::make_shared<NPBot::ProfileData>("Me", 0, true);
    botManager->Initialize(player);
  }

  /// A straight lane along +z, 6 m wide: `count` stages of 12 m from global stage `first`, each with an
  /// entry group (two points), a middle group and a last group, chained entry → middle → last.
  void Lane(int first, int count) {
    Platform("Lane", -3, 3, -2, 12.0f * static_cast<float>(count) + 4, 0);
    BuildNavigation();
    Managers();
    areaManager->FirstAreaIndex = first;
    for (int i = 0; i < count; ++i) {
      const float z = 12.0f * static_cast<float>(i);
      const std::string stage = "Stage " + std::to_string(first + i);
      auto* area = SceneObject::Create(stage)->AddComponent<NPBot::ParkourArea>();
      auto* entry = Group(stage + " entry", {{-1, 0, z + 1}, {1, 0, z + 1}});
      auto* middle = Group(stage + " middle", {{0, 0, z + 6}});
      auto* last = Group(stage + " last", {{0, 0, z + 10}});
      entry->NextGroups.emplace_back(middle);
      middle->NextGroups.emplace_back(last);
      area->FirstPointGroup = entry;
      areaManager->AddArea(area);
    }
  }
  NPBot::ParkourArea* Area(int i) const { return areaManager->areas[static_cast<std::size_t>(i)].Get(); }
  NPBot::AreaPointGroup* Entry(int i) const { return Area(i)->FirstPointGroup.Get(); }

  /// A bot from the template, spawned as the manager would, not connected yet.
  TestBot* SpawnBot() {
    auto* tmpl = engine::Resources::Get().LoadTemplate("Prefabs/TestBot");
    EXPECT_NE(tmpl, nullptr) << (assets_.errors.empty() ? "" : assets_.errors.front());
    if (!tmpl) return nullptr;
    return KodoExtension::PoolObjects::Ins()->Spawn(tmpl->GetComponent<TestBot>(),
                                                    botManager ? &botManager->transform() : nullptr);
  }
  const std::vector<std::string>& errors() const { return assets_.errors; }
  int ErrorsWith(const std::string& part) const {
    int n = 0;
    for (const auto& e : assets_.errors) n += e.find(part) != std::string::npos ? 1 : 0;
    return n;
  }

  engine::Runtime rt;
  testing_support::ScratchAssets assets_;
  std::vector<engine::NavMeshSurface*> surfaces;
  NPBot::ParkourAreaManager* areaManager = nullptr;
  NPBot::ParkourBotManager* botManager = nullptr;
  std::shared_ptr<NPBot::ProfileData> player;
};

inline float Horizontal(Vector3 a, Vector3 b) {
  a.y = 0;
  b.y = 0;
  return Vector3::Distance(a, b);
}

/// Standing (horizontally) on one of the group's points.
inline bool OnPoint(const NPBot::AreaPointGroup* group, Vector3 at, float tolerance = 0.3f) {
  for (const auto& p : group->Points) {
    if (Horizontal(p->position(), at) < tolerance) return true;
  }
  return false;
}

}  // namespace npbot_test
