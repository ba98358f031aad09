/*
 * Hands out reusable objects and takes them back, keeping the waiting ones in queues by pool name.
 * Spawning takes the front of a queue or copies the template; Destroy deactivates an object and
 * queues it again. Prepare fills a queue in advance by sending fresh copies through Destroy, and
 * PrepareInTurn spreads that work over frames in a routine. The isInPool_ flag and the queues must
 * change together, which is why parking goes through Destroy and not through Enqueue alone.
 */
#include "kodo/pool/pool_objects.h"

#include <algorithm>

#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace KodoExtension {

RecyclableObject* PoolObjects::GetNewObject(const RecyclableObject* tmpl) {
  if (!tmpl) {
    engine::Log::Error("PoolObjects.Spawn: the template is null");
    return nullptr;
  }
  const std::string& name = tmpl->PoolName();
  // Only one entry is tried: if the front object is gone, a fresh copy is made even when live ones
  // wait behind it.
  RecyclableObject* object = Dequeue(name);
  if (!object) {
    object = engine::Instantiate(*tmpl);
    if (!object) {
      engine::Log::Error("PoolObjects.Spawn: cannot copy template " + tmpl->sceneObject().name() +
                         " of pool \"" + name + "\" (is its class registered with the type registry?)");
      return nullptr;
    }
    // Copies are named "<name>(Clone)"; the pool name keeps them returning to this queue.
    object->SetPoolName(name);
  }
  object->sceneObject().SetActive(true);
  // Cleared before OnSpawn, because Destroy ignores an object still marked as parked, and OnSpawn
  // may already want to give it back.
  object->isInPool_ = false;
  object->OnSpawn();
  return object;
}

RecyclableObject* PoolObjects::Dequeue(const std::string& poolName) {
  auto it = instantiatedObjects_.find(poolName);
  if (it == instantiatedObjects_.end() || it->second.empty()) return nullptr;
  // Read before pop_front, which clears the slot.
  RecyclableObject* object = it->second.front().Get();
  it->second.pop_front();
  // Destroyed this frame but not yet torn down counts as gone too.
  if (object && object->sceneObject().destroyQueued()) return nullptr;
  return object;
}

void PoolObjects::Enqueue(RecyclableObject* object) {
  if (!object) return;
  instantiatedObjects_[object->PoolName()].push_back(object);
}

void PoolObjects::Destroy(RecyclableObject* object) {
  // Without the flag test an object recycled twice would be queued twice and handed to two users.
  if (!object || object->isInPool_) return;
  if (!object->sceneObject().inScene()) {
    engine::Log::Error("PoolObjects.Destroy: " + object->sceneObject().name() +
                       " is a template, not a spawned object; it cannot be recycled");
    return;
  }
  // Set before deactivation, so a repeated Destroy set off by it returns at the check above.
  object->isInPool_ = true;
  object->sceneObject().SetActive(false);
  object->transform().SetParent(&transform(), true);
  Enqueue(object);
}

int PoolObjects::Prepare(const RecyclableObject* tmpl, std::size_t parked, int most) {
  if (!tmpl) {
    engine::Log::Error("PoolObjects.Prepare: the template is null");
    return 0;
  }
  const std::string& name = tmpl->PoolName();
  int made = 0;
  for (; made < most; ++made) {
    // Looked up on each turn, since the queue may not exist until the first copy is parked. With 1
    // waiting and `parked` 3, two copies are made.
    if (const Queue* queue = FindQueue(name); queue && queue->size() >= parked) break;
    RecyclableObject* object = engine::Instantiate(*tmpl);
    if (!object) {
      engine::Log::Error("PoolObjects.Prepare: cannot copy template " + tmpl->sceneObject().name() +
                         " of pool \"" + name + "\" (is its class registered with the type registry?)");
      break;
    }
    object->SetPoolName(name);
    Destroy(object);
  }
  return made;
}

void PoolObjects::PrepareInTurn(std::vector<PoolToPrepare> pools) {
  StartRoutine(PrepareEach(std::move(pools)));
}

// The list is taken by value so that it lives in the routine's own frame; a reference could dangle
// after the first co_await.
engine::Routine PoolObjects::PrepareEach(std::vector<PoolToPrepare> pools) {
  std::size_t rounds = 0;
  for (const PoolToPrepare& pool : pools) rounds = std::max(rounds, pool.parked);
  std::vector<const RecyclableObject*> templates(pools.size(), nullptr);
  // A fixed count of steps, not a time budget: a replayed ride makes the same copies on the same frames.
  int steps = 0;
  // For empty pools A (2 wanted) and B (1 wanted) at two steps a frame: the first frame looks up
  // and copies A, the second looks up and copies B, the third makes A's second copy.
  for (std::size_t round = 1; round <= rounds; ++round) {
    for (std::size_t i = 0; i < pools.size(); ++i) {
      if (round > pools[i].parked) continue;
      if (round == 1) {
        if (steps >= kPreparedPerFrame) {
          co_await engine::NextFrame();
          steps = 0;
        }
        templates[i] = pools[i].tmpl ? pools[i].tmpl() : nullptr;
        ++steps;
      }
      if (!templates[i]) continue;
      if (steps >= kPreparedPerFrame) {
        co_await engine::NextFrame();
        steps = 0;
      }
      // The round number is the queue size to reach, so a pool that already holds that many makes
      // nothing and uses up no step.
      steps += Prepare(templates[i], round, 1);
    }
  }
}

const PoolObjects::Queue* PoolObjects::FindQueue(const std::string& poolName) const {
  const auto it = instantiatedObjects_.find(poolName);
  return it == instantiatedObjects_.end() ? nullptr : &it->second;
}

void PoolObjects::PlaceUnder(RecyclableObject& object, engine::Transform* parent) {
  engine::Transform& t = object.transform();
  // Without a parent, the zeros below are relative to wherever the object already is: under the
  // registry if reused, at the scene root if fresh.
  if (parent) t.SetParent(parent, true);
  t.SetLocalPosition(engine::Vector3::Zero());
  t.SetLocalEulerAngles(engine::Vector3::Zero());
}

}  // namespace KodoExtension
