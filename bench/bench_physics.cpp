// One physics step of a course-sized world: 500 static boxes and one upright capsule rider.
// BM_PhysicsStep is the host's step (pending changes, transform sync, Bullet step, body sync,
// trigger reports); BM_BulletStepOnly is Bullet's stepSimulation alone on the same world.
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

struct Course {
  engine::Runtime rt;
  engine::Rigidbody* rider = nullptr;
  engine::PhysicsWorld* world = nullptr;

  Course() {
    // A 25 x 20 field of platforms, 3 m apart, with a ground slab under the rider's run.
    for (int i = 0; i < 500; ++i) {
      engine::SceneObject* o = engine::SceneObject::Create("platform");
      o->transform().SetPosition({static_cast<float>(i % 25) * 3.0f, static_cast<float>(i % 7) * 0.5f,
                                  static_cast<float>(i / 25) * 3.0f + 5.0f});
      o->AddComponent<engine::BoxCollider>()->size = {2, 1, 2};
    }
    engine::SceneObject* ground = engine::SceneObject::Create("ground");
    ground->transform().SetPosition({0, -1, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {400, 1, 400};
    engine::SceneObject* player = engine::SceneObject::Create("player");
    player->transform().SetPosition({0, 1, 0});
    player->AddComponent<engine::CapsuleCollider>();
    rider = player->AddComponent<engine::Rigidbody>();
    rider->freezeRotation = true;
    world = &engine::PhysicsWorld::Of(rt);
    for (int i = 0; i < 50; ++i) rt.Frame(engine::Time::fixedDeltaTime());
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  engine::Log::SetStderr(false);
  Course course;
  for (auto _ : state) {
    course.rider->SetVelocity({1.5f, course.rider->velocity().y, 0.5f});
    course.world->Step();
  }
}
BENCHMARK(BM_PhysicsStep);

void BM_BulletStepOnly(benchmark::State& state) {
  engine::Log::SetStderr(false);
  Course course;
  const float dt = engine::Time::fixedDeltaTime();
  for (auto _ : state) {
    course.rider->SetVelocity({1.5f, course.rider->velocity().y, 0.5f});
    course.world->StepBulletOnly(dt);
  }
}
BENCHMARK(BM_BulletStepOnly);

}  // namespace
