#pragma once
// Lets authored animation clips fire named events on their scene object: clips call PatchEvent at
// key frames, game code registers the callbacks. Owns its Observer for the component's life.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "kodo/common/observer.h"

namespace KodoExtension {

class AnimationEventTrigger : public engine::Component {
 public:
  Observer& trigger() { return trigger_; }

  engine::Subscription RegisterEvent(const std::string& eventName, Observer::Callback callback) {
    return trigger_.RegisterEvent(eventName, std::move(callback));
  }
  template <class C>
  void RegisterEvent(const std::string& eventName, C* target, void (C::*method)()) {
    trigger_.RegisterEvent(eventName, target, method);
  }
  void UnregisterEvent(std::string_view eventName, engine::Subscription token) {
    trigger_.UnregisterEvent(eventName, token);
  }
  template <class C>
  void UnregisterEvent(std::string_view eventName, C* target, void (C::*method)()) {
    trigger_.UnregisterEvent(eventName, target, method);
  }
  void PatchEvent(std::string_view eventName) { trigger_.PatchEvent(eventName); }
  void ClearEvents() { trigger_.ClearEvents(); }

 private:
  Observer trigger_;
};

}  // namespace KodoExtension
