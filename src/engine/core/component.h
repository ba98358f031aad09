#pragma once
// Component: behaviour attached to a scene object.
//
// Lifecycle contract (objects that live in the scene; templates never run hooks):
//   OnCreate      once, when the component first exists on an object that is active in the hierarchy
//                 (AddComponent, Instantiate, scene load, or the first activation). Within one
//                 instantiation every OnCreate of the tree runs before any OnEnable.
//   OnEnable      each time it becomes enabled while its object is active in the hierarchy.
//   OnFirstFrame  once, at the start of the next frame after its first OnEnable, before its first
//                 PhysicsTick / FrameTick.
//   PhysicsTick   every fixed step of game time (zero steps while the time scale is 0).
//   FrameTick     every frame, then routines resume, then tweens advance, then LateTick.
//   OnDisable     when disabled, deactivated (also through a parent), or before destruction.
//   OnDestroy     once, at the end of the frame in which Destroy was asked (if OnCreate ran).
// Deactivating an object stops every routine its components own. Ticks only reach components that
// are enabled, active in the hierarchy and started. Hooks are public so the host can detect which
// ones a class overrides; only the host calls them.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class SceneObject;
class Transform;

enum TickMask : std::uint8_t {
  kTickNone = 0,
  kTickFrame = 1 << 0,
  kTickLate = 1 << 1,
  kTickPhysics = 1 << 2,
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  SceneObject& sceneObject() const { return *sceneObject_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled and its object active in the hierarchy and in the scene.
  bool isActiveAndEnabled() const { return running_; }
  /// Destroy was asked; it goes at the end of the frame, and queries leave it out meanwhile.
  bool destroyQueued() const { return destroyQueued_; }

  template <class T>
  T* GetComponent() const;

  /// Whether the ticks this class overrides (physics, frame, late) reach it; on unless turned off. A
  /// component with nothing to do turns them off, and on again when work arrives, so that idle ones
  /// cost nothing per frame. It keeps its place in the tick order meanwhile, as if it had ticked doing
  /// nothing: turned on during a walk of its ticks, it is reached in that walk when its place is still
  /// ahead. Kept through disabling and enabling.
  bool ticking() const { return ticking_; }
  void SetTicking(bool on);

  /// Starts a routine owned by this component; it runs at once up to its first wait. Refused (with a
  /// log line) when the object is inactive.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnFirstFrame() {}
  virtual void PhysicsTick() {}
  virtual void FrameTick() {}
  virtual void LateTick() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class Scene;
  friend class TickList;
  friend class RoutineScheduler;

  SceneObject* sceneObject_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;  // OnCreate ran
  bool running_ = false;  // OnEnable ran without a matching OnDisable
  bool started_ = false;  // OnFirstFrame ran
  bool pendingStart_ = false;
  bool destroyQueued_ = false;
  bool ticking_ = true;
  std::uint8_t tickMask_ = kTickNone;
  // Place in the tick order, given when it starts ticking after being enabled; 0 while it has none.
  std::uint64_t tickOrder_ = 0;
  std::int32_t tickIndex_[3] = {-1, -1, -1};
  std::int32_t routineCount_ = 0;
};

/// Which per-frame hooks a class overrides, found from the hooks' member types at compile time.
template <class T>
constexpr std::uint8_t TickMaskOf() {
  std::uint8_t mask = kTickNone;
  if constexpr (!std::is_same_v<decltype(&T::FrameTick), void (Component::*)()>) mask |= kTickFrame;
  if constexpr (!std::is_same_v<decltype(&T::LateTick), void (Component::*)()>) mask |= kTickLate;
  if constexpr (!std::is_same_v<decltype(&T::PhysicsTick), void (Component::*)()>) mask |= kTickPhysics;
  return mask;
}

}  // namespace engine

#include "engine/core/scene_object.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
  return sceneObject_->GetComponent<T>();
}
}  // namespace engine
