#pragma once
// A runtime with one physics tick per frame and helpers that lay out platforms (boxes whose tops are at
// y = 0), navigation surfaces, links and agents.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_link.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation_world.h"
#include "engine/physics/box_collider.h"

namespace nav_test {

inline constexpr float kStep = 1.0f / 64.0f;

class NavFixture : public ::testing::Test {
 protected:
  NavFixture() {
    engine::Time::SetFixedDeltaTime(kStep);
    engine::Log::SetStderr(false);
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level != engine::LogLevel::Info) problems.emplace_back(line);
    });
  }
  ~NavFixture() override {
    engine::Log::RemoveSink(sink_);
    engine::Log::SetStderr(true);
  }

  engine::NavigationWorld& world() { return engine::NavigationWorld::Of(rt); }

  /// A box from (x0, -1, z0) to (x1, 0, z1): its top is the walkable face.
  engine::BoxCollider* Platform(const char* name, float x0, float z0, float x1, float z1,
                                engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = engine::SceneObject::Create(name, parent);
    o->transform().SetPosition({(x0 + x1) * 0.5f, -0.5f, (z0 + z1) * 0.5f});
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->size = {x1 - x0, 1, z1 - z0};
    return box;
  }

  /// A surface whose volume is the box from `min` to `max`.
  engine::NavMeshSurface* Surface(const char* name, engine::Vector3 min, engine::Vector3 max) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    o->transform().SetPosition((min + max) * 0.5f);
    auto* s = o->AddComponent<engine::NavMeshSurface>();
    s->size = max - min;
    return s;
  }

  engine::NavMeshLink* Link(const char* name, engine::Vector3 start, engine::Vector3 end,
                            bool bidirectional = false) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    auto* l = o->AddComponent<engine::NavMeshLink>();
    l->startPoint = start;
    l->endPoint = end;
    l->width = 0.5f;
    l->bidirectional = bidirectional;
    return l;
  }

  engine::NavMeshAgent* Agent(const char* name, engine::Vector3 at,
                              const std::function<void(engine::NavMeshAgent&)>& setup = {}) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    o->transform().SetPosition(at);
    // Configured before it joins the crowd, as a template would be.
    o->SetActive(false);
    auto* a = o->AddComponent<engine::NavMeshAgent>();
    a->radius = 0.4f;
    if (setup) setup(*a);
    o->SetActive(true);
    return a;
  }

  engine::NavigationBuildReport Build() {
    engine::NavigationBuildReport report = world().Rebuild();
    EXPECT_TRUE(report.built) << report.error;
    return report;
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(kStep);
  }
  /// Steps until `done` holds, at most `limit` steps; false when it never did.
  bool StepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      rt.Frame(kStep);
    }
    return done();
  }

  // Before the runtime: components may still log while the scene is torn down.
  std::vector<std::string> problems;
  engine::Runtime rt;

 private:
  int sink_ = 0;
};

inline void ExpectNear(engine::Vector3 a, engine::Vector3 b, float eps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace nav_test
