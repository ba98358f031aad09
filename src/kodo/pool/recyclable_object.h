#pragma once
// Base of every pooled scene object. Live: active, not in the pool. Parked: inactive, child of the
// pool registry, IsInPool() true. PoolObjects::Spawn moves parked or new to live; Recycle moves
// live to parked.
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace KodoExtension {

class PoolObjects;

class RecyclableObject : public engine::Component {
 public:
  /// Recycle automatically timeAutoRecycle seconds of game time after each spawn.
  bool isAutoRecycle = false;
  /// Seconds of scaled game time. [>= 0]
  float timeAutoRecycle = 0;
  /// Queue the object belongs to; set by the pool on every copy it makes.
  std::string poolName;

  /// True while parked in a queue.
  bool IsInPool() const { return isInPool_; }
  /// poolName, or the scene object's own name when poolName is empty.
  const std::string& PoolName() const;
  void SetPoolName(std::string name) { poolName = std::move(name); }

  /// Called by the pool after every spawn. Overrides call the base to keep automatic recycling.
  virtual void OnSpawn();
  /// Waits timeAutoRecycle seconds of game time, then recycles.
  engine::Routine IERecycle();
  /// Parks the object in the pool; does nothing while it is already parked.
  void Recycle();
  /// Runs once per recycle, after the object has been deactivated and parked.
  virtual void OnRecycled() {}

  /// Derived classes list these fields from their own Reflect: RecyclableObject::Reflect(t).
  template <class T>
  static void Reflect(engine::TypeBuilder<T>& t) {
    t.Field("isAutoRecycle", &RecyclableObject::isAutoRecycle)
        .Field("timeAutoRecycle", &RecyclableObject::timeAutoRecycle)
        .Field("poolName", &RecyclableObject::poolName);
  }

 private:
  friend class PoolObjects;
  bool isInPool_ = false;
};

}  // namespace KodoExtension
