#pragma once
// Implemented by components that want trigger reports. Reports reach the handlers on the objects of
// both colliders (and on the object of a collider's rigidbody), after the physics step.
namespace engine {

class Collider;

class ITriggerHandler {
 public:
  virtual ~ITriggerHandler() = default;
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
};

}  // namespace engine
