#pragma once
// A small state machine: one instance per state class (owned here, never removed), exit-then-enter
// changes, a frame update every frame and a logic update every (handleLogicInterval + 1)-th frame.
// States may change state from any of their hooks; the change takes effect at once.
#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "kodo/state/base_state.h"
#include "kodo/state/type_name.h"

namespace KodoExtension {

template <class T>
class StateMachine {
 public:
  /// `owner` is not owned. `handleLogicInterval` is the number of frames skipped between two logic
  /// updates (0: every frame).
  StateMachine(T* owner, int handleLogicInterval)
      : prevPlaceholder_(std::make_unique<BaseState<T>>()),
        currentPlaceholder_(std::make_unique<BaseState<T>>()),
        owner_(owner),
        handleLogicInterval_(handleLogicInterval) {
    prevState_ = prevPlaceholder_.get();
    currentState_ = currentPlaceholder_.get();
    currentState_->Enter();
  }
  StateMachine(const StateMachine&) = delete;
  StateMachine& operator=(const StateMachine&) = delete;

  /// Dotted full name of the state last asked for by ChangeState; empty before the first change.
  const std::string& CurrentStateName() const { return currentStateName_; }
  BaseState<T>* CurrentState() const { return currentState_; }
  BaseState<T>* PrevState() const { return prevState_; }
  T* Owner() const { return owner_; }
  int handleLogicInterval() const { return handleLogicInterval_; }
  void SetHandleLogicInterval(int frames) { handleLogicInterval_ = frames; }
  /// Frames counted since the last logic update.
  int frameCount() const { return frameCount_; }
  /// Created states by dotted type name.
  const std::map<std::string, std::unique_ptr<BaseState<T>>>& states() const { return states_; }

  /// The machine's instance of S, created (Init, then OnCreated) on first request.
  template <class S>
  S* GetState() {
    static_assert(std::is_base_of_v<BaseState<T>, S>, "S must derive from BaseState<T>");
    static_assert(std::is_default_constructible_v<S>, "states are created by their default constructor");
    const std::string& key = TypeNameOf<S>();
    auto it = states_.find(key);
    if (it == states_.end()) {
      it = states_.emplace(key, std::make_unique<S>()).first;
      S* created = static_cast<S*>(it->second.get());
      created->Init(this);
      created->OnCreated();
      return created;
    }
    return static_cast<S*>(it->second.get());
  }

  /// Creates the states named (as GetState does) and makes room for their names, so that changing to
  /// one later allocates nothing.
  template <class... S>
  void Prepare() {
    (GetState<S>(), ...);
    std::size_t longest = 0;
    ((longest = std::max(longest, TypeNameOf<S>().size())), ...);
    currentStateName_.reserve(longest);
  }

  /// Exit of the current state, then (creating S if needed) S becomes current and enters. Changing to
  /// the current state runs its Exit and Enter and makes it its own previous state.
  template <class S>
  void ChangeState() {
    currentStateName_ = TypeNameOf<S>();
    currentState_->Exit();
    S* next = GetState<S>();
    prevState_ = currentState_;
    currentState_ = next;
    currentState_->Enter();
  }

  /// Exit of the current state, Enter of the previous one, which becomes current. PrevState is kept.
  void BackToPrevState() {
    currentState_->Exit();
    prevState_->Enter();
    currentState_ = prevState_;
  }

  /// Called by the owner once per frame tick.
  void FrameUpdate() {
    currentState_->FrameUpdate();
    if (frameCount_ < handleLogicInterval_) {
      ++frameCount_;
    } else {
      currentState_->HandleLogic();
      frameCount_ = 0;
    }
  }

 private:
  std::string currentStateName_;
  std::map<std::string, std::unique_ptr<BaseState<T>>> states_;
  // The placeholders stand in before the first change; they have no machine and are not in states_.
  std::unique_ptr<BaseState<T>> prevPlaceholder_;
  std::unique_ptr<BaseState<T>> currentPlaceholder_;
  BaseState<T>* currentState_ = nullptr;
  BaseState<T>* prevState_ = nullptr;
  T* owner_ = nullptr;
  int handleLogicInterval_ = 0;
  int frameCount_ = 0;
};

}  // namespace KodoExtension
