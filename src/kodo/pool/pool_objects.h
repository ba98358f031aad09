#pragma once
// The pool registry: queues of parked objects keyed by pool name, first in first out, unbounded,
// never removed. Its own scene object (created on first use, surviving scene loads) is the parent of
// every parked object. Entries are held by id, so an object the engine destroyed reads as gone.
#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "kodo/core/auto_instantiate_singleton.h"
#include "kodo/pool/recyclable_object.h"

namespace KodoExtension {

/// First in, first out over a ring that keeps its storage: once a pool has held its most, parking and
/// spawning allocate nothing (a deque frees and allocates a block every few dozen turns).
class PoolQueue {
 public:
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  const engine::Ref<RecyclableObject>& front() const { return slots_[head_]; }
  void pop_front() {
    slots_[head_] = nullptr;
    head_ = (head_ + 1) % slots_.size();
    --count_;
  }
  void push_back(engine::Ref<RecyclableObject> object) {
    if (count_ == slots_.size()) Grow();
    slots_[(head_ + count_) % slots_.size()] = object;
    ++count_;
  }

 private:
  void Grow() {
    std::vector<engine::Ref<RecyclableObject>> bigger(slots_.empty() ? 8 : 2 * slots_.size());
    for (std::size_t i = 0; i < count_; ++i) bigger[i] = slots_[(head_ + i) % slots_.size()];
    slots_.swap(bigger);
    head_ = 0;
  }
  std::vector<engine::Ref<RecyclableObject>> slots_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

class PoolObjects : public AutoInstantiateSingletonKodo<PoolObjects> {
 public:
  using Queue = PoolQueue;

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

  /// Fills tmpl's queue ahead of need, at load: makes copies (created and enabled as a fresh spawn is,
  /// then parked) until `parked` wait in it, at most `most` in this call. Returns how many it made; 0
  /// once the queue holds enough, or for a null or uncopyable template (logged).
  int Prepare(const RecyclableObject* tmpl, std::size_t parked, int most = 1 << 30);
  /// A pool to fill ahead: its template, looked up when its turn comes (a template load is a step of
  /// its own), and how many copies should wait. Templates are prototypes of the resource cache, which
  /// outlives the preparing.
  struct PoolToPrepare {
    std::function<const RecyclableObject*()> tmpl;
    std::size_t parked = 0;
  };
  /// Prepare for each pool, spread over frames (kPreparedPerFrame steps a frame: a template looked up
  /// or a copy made) and round by round, so that every pool has its first copies early.
  void PrepareInTurn(std::vector<PoolToPrepare> pools);
  /// For a level object's pooled effect, from its creation or first-frame hook: two copies wait, so
  /// the first time it shows copies nothing. A null effect (one the object has none of) is skipped.
  static void PrepareEffect(const RecyclableObject* effect) {
    if (effect) {
      if (PoolObjects* pool = Ins()) pool->Prepare(effect, 2);
    }
  }
  /// Steps PrepareInTurn takes per frame: a rider's model is a few dozen objects.
  static constexpr int kPreparedPerFrame = 2;

 private:
  engine::Routine PrepareEach(std::vector<PoolToPrepare> pools);
  static void PlaceUnder(RecyclableObject& object, engine::Transform* parent);

  std::unordered_map<std::string, Queue> instantiatedObjects_;
};

}  // namespace KodoExtension
