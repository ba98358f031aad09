/*
 * Passes a component's state changes and routine requests on to the current runtime. SetEnabled
 * and SetTicking record their flag first and tell the scene only if the component is created and
 * its object is in the scene. Routines are started under the component's instance id, which is how
 * StopAllRoutines finds them again.
 */
#include "engine/core/component.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace engine {

Transform& Component::transform() const { return sceneObject_->transform(); }

const std::string& Component::name() const { return sceneObject_->name(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Runtime* rt = Runtime::Current();
  if (!rt || !sceneObject_->inScene() || !created_) return;
  if (enabled) {
    // Under an inactive object only the flag is kept, since OnEnable needs an active hierarchy.
    if (sceneObject_->activeInHierarchy()) rt->scene().Enable(*this);
  } else {
    rt->scene().Disable(*this);
  }
}

void Component::SetTicking(bool on) {
  if (ticking_ == on) return;
  ticking_ = on;
  Runtime* rt = Runtime::Current();
  if (rt && sceneObject_->inScene() && created_) rt->scene().TickingChanged(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  Runtime* rt = Runtime::Current();
  if (!rt) return {};
  // A refused routine runs none of its body: it starts suspended, and the parameter's destructor
  // frees its frame.
  if (!sceneObject_->inScene() || !sceneObject_->activeInHierarchy() || destroyQueued_) {
    Log::Error("StartRoutine: " + name() + " is inactive, so its routine was not started");
    return {};
  }
  return rt->routines().Start(std::move(routine), GetInstanceID());
}

void Component::StopRoutine(RoutineHandle handle) {
  if (Runtime* rt = Runtime::Current()) rt->routines().Stop(handle.id);
}

void Component::StopAllRoutines() {
  if (Runtime* rt = Runtime::Current()) rt->routines().StopAllOwnedBy(GetInstanceID());
}

}  // namespace engine
