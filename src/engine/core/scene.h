#pragma once
// The running scene: its root objects, the tick lists and the lifecycle bookkeeping
// (first-frame hooks waiting to run, destruction deferred to the end of the frame).
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/tick_list.h"

namespace engine {

class Component;
class SceneObject;

class Scene {
 public:
  Scene() = default;
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  /// First active object with this name, searched depth-first from the roots.
  SceneObject* Find(std::string_view name) const;
  /// Every active object with this tag.
  void FindWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;

  void RunPendingStarts();
  void PhysicsTick() {
    Walk(physics_, [](Component* c) { c->PhysicsTick(); });
  }
  void FrameTick() {
    Walk(frame_, [](Component* c) { c->FrameTick(); });
  }
  void LateTick() {
    Walk(late_, [](Component* c) { c->LateTick(); });
  }
  void FlushDestroyed();
  /// Destroys every object now (end of the run).
  void Clear();

  /// Components each tick reaches now.
  std::size_t frameTickCount() const { return frame_.size(); }
  std::size_t lateTickCount() const { return late_.size(); }
  std::size_t physicsTickCount() const { return physics_.size(); }

  // Host internals, used by SceneObject and Component.
  void AdoptRoot(std::unique_ptr<SceneObject> object);
  std::unique_ptr<SceneObject> ReleaseRoot(SceneObject* object);
  void QueueDestroy(Object* object);
  /// Runs creation then enable hooks over a subtree that just became active in the hierarchy.
  void ActivateTree(SceneObject& root) {
    SceneObject* const one = &root;
    ActivateRoots(&one, 1);
  }
  void ActivateTrees(const std::vector<SceneObject*>& roots) { ActivateRoots(roots.data(), roots.size()); }
  void DeactivateTree(SceneObject& root);
  void CreateAndEnable(Component& c);
  void Enable(Component& c);
  void Disable(Component& c);
  void TickingChanged(Component& c);
  void DestroyNow(Object* object);
  bool walking() const { return walking_ > 0; }

 private:
  template <class Fn>
  void Walk(TickList& list, Fn&& hook) {
    ++walking_;
    list.ForEach(tickOrder_, hook);
    --walking_;
  }
  void ActivateRoots(SceneObject* const* roots, std::size_t count);
  /// A started component that became enabled takes the next place in the tick order.
  void StartTicks(Component& c);
  void DestroyComponentNow(Component& c);
  void DestroyObjectNow(SceneObject& o);
  void TearDown(SceneObject& o);

  std::vector<std::unique_ptr<SceneObject>> roots_;
  TickList frame_{0}, late_{1}, physics_{2};
  std::vector<InstanceId> pendingStart_;
  std::vector<SceneObject*> deactivating_;
  std::vector<InstanceId> activating_;
  std::vector<InstanceId> destroyQueue_;
  // Storage of the last batch of starts and of destructions, kept so that a frame that enables or
  // destroys something allocates nothing once the lists have grown.
  std::vector<InstanceId> spareStarts_, spareDestroys_;
  int walking_ = 0;
  std::uint64_t tickOrder_ = 0;
};

}  // namespace engine
