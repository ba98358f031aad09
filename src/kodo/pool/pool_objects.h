#pragma once
// The pool registry: queues of parked objects keyed by pool name, first in first out, unbounded,
// never removed. Its own scene object (created on first use, surviving scene loads) is the parent of
// every parked object. Entries are held by id, so an object the engine destroyed reads as gone.
#include <deque>
#include <string>
#include <unordered_map>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "kodo/core/auto_instantiate_singleton.h"
#include "kodo/pool/recyclable_object.h"

namespace KodoExtension {

class PoolObjects : public AutoInstantiateSingletonKodo<PoolObjects> {
 public:
  using Queue = std::deque<engine::Ref<RecyclableObject>>;

  /// An object for `tmpl` (a template prototype's component or a live object), its placement left as
  /// it is: a reused object stays under the registry, a fresh copy lies at the scene root. Null when
  /// the object is not a T (it stays spawned) or when `tmpl` is null (logged).
  template <class T>
  T* Spawn(const T* tmpl) {
    return dynamic_cast<T*>(GetNewObject(tmpl));
  }
  /// As Spawn(tmpl); then made a child of `parent` (when given) keeping its world placement, and in
  /// every case given zero local position and rotation.
  template <class T>
  T* Spawn(const T* tmpl, engine::Transform* parent) {
    RecyclableObject* o = GetNewObject(tmpl);
    if (o) PlaceUnder(*o, parent);
    return dynamic_cast<T*>(o);
  }
  /// As Spawn(tmpl); then at this world position.
  template <class T>
  T* Spawn(const T* tmpl, engine::Vector3 position) {
    RecyclableObject* o = GetNewObject(tmpl);
    if (o) o->transform().SetPosition(position);
    return dynamic_cast<T*>(o);
  }
  /// As Spawn(tmpl); then at this world position, then with this world rotation.
  template <class T>
  T* Spawn(const T* tmpl, engine::Vector3 position, engine::Quaternion rotation) {
    RecyclableObject* o = GetNewObject(tmpl);
    if (o) {
      o->transform().SetPosition(position);
      o->transform().SetRotation(rotation);
    }
    return dynamic_cast<T*>(o);
  }

  /// The oldest parked object of tmpl's queue, or a fresh copy; activated, out of the pool, OnSpawn
  /// called. Null when `tmpl` is null or cannot be copied (logged).
  RecyclableObject* GetNewObject(const RecyclableObject* tmpl);
  /// Takes the oldest entry of the queue: null when there is none, or when that object is gone (the
  /// entry is dropped all the same).
  RecyclableObject* Dequeue(const std::string& poolName);
  /// Appends to the queue named by the object's PoolName.
  void Enqueue(RecyclableObject* object);
  /// Parks the object: deactivated (its routines stop), moved under the registry keeping its world
  /// placement, queued. Ignored when it is already parked. Callers use RecyclableObject::Recycle.
  void Destroy(RecyclableObject* object);

  /// The queue of a name, or nullptr when nothing was ever recycled into it.
  const Queue* FindQueue(const std::string& poolName) const;

 private:
  static void PlaceUnder(RecyclableObject& object, engine::Transform* parent);

  std::unordered_map<std::string, Queue> instantiatedObjects_;
};

}  // namespace KodoExtension
