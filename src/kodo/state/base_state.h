#pragma once
// One state of a StateMachine<T>; T is the owner type (the machine hands out T*). The machine
// creates each state class once, on first use, and keeps it for its whole life, so a state's
// fields survive between visits: Enter must reset whatever has to start fresh.
namespace KodoExtension {

template <class T>
class StateMachine;

template <class T>
class BaseState {
 public:
  BaseState() = default;
  virtual ~BaseState() = default;
  BaseState(const BaseState&) = delete;
  BaseState& operator=(const BaseState&) = delete;

  /// The owning machine; nullptr for the machine's placeholder states.
  StateMachine<T>* stateMachine() const { return stateMachine_; }
  void SetStateMachine(StateMachine<T>* machine) { stateMachine_ = machine; }
  /// The machine's owner (nullptr while the state has no machine).
  T* Owner() const { return stateMachine_ ? stateMachine_->Owner() : nullptr; }

  void Init(StateMachine<T>* machine) { stateMachine_ = machine; }

  /// Once per state class and machine, before the first Enter.
  virtual void OnCreated() {}
  virtual void Enter() {}
  /// Every (interval + 1)-th frame, after that frame's FrameUpdate.
  virtual void HandleLogic() {}
  virtual void FrameUpdate() {}
  /// Not called by the machine: owners with a physics tick call it on CurrentState() themselves.
  virtual void PhysicsUpdate() {}
  virtual void Exit() {}

 private:
  StateMachine<T>* stateMachine_ = nullptr;
};

}  // namespace KodoExtension

// Owner() needs the machine's definition; included last so either header can come first.
#include "kodo/state/state_machine.h"  // IWYU pragma: export
