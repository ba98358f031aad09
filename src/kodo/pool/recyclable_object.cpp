#include "kodo/pool/recyclable_object.h"

#include "engine/core/scene_object.h"
#include "kodo/pool/pool_objects.h"

namespace KodoExtension {

const std::string& RecyclableObject::PoolName() const {
  return poolName.empty() ? sceneObject().name() : poolName;
}

void RecyclableObject::OnSpawn() {
  if (isAutoRecycle) StartRoutine(IERecycle());
}

engine::Routine RecyclableObject::IERecycle() {
  co_await engine::WaitSeconds(timeAutoRecycle);
  Recycle();
}

void RecyclableObject::Recycle() {
  if (isInPool_) return;
  PoolObjects* pool = PoolObjects::Ins();
  if (!pool) return;
  pool->Destroy(this);
  // Parking can be refused (a template, for one); only a parked object reports being recycled.
  if (isInPool_) OnRecycled();
}

}  // namespace KodoExtension
