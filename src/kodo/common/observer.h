#pragma once
// Named callbacks without arguments. Each name holds its callbacks in registration order; the same
// callback registered twice runs twice. Callbacks may register, unregister or clear while a name is
// being patched: removed ones are skipped at once, added ones first run on the next patch.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/event.h"

namespace KodoExtension {

class Observer {
 public:
  using Callback = std::function<void()>;

  Observer() = default;
  Observer(const Observer&) = delete;
  Observer& operator=(const Observer&) = delete;
  Observer(Observer&&) = default;
  Observer& operator=(Observer&&) = default;

  /// A function or lambda; the token removes it again.
  engine::Subscription RegisterEvent(const std::string& eventName, Callback callback) {
    return Slot(eventName).Subscribe(std::move(callback));
  }
  /// A member function. When C is an engine object, the entry is dropped once the object is destroyed.
  template <class C>
  void RegisterEvent(const std::string& eventName, C* target, void (C::*method)()) {
    Slot(eventName).Subscribe(target, method);
  }

  /// Removes that registration; the name stays, possibly with no callbacks.
  void UnregisterEvent(std::string_view eventName, engine::Subscription token) {
    if (auto it = events_.find(eventName); it != events_.end()) it->second->Unsubscribe(token);
  }
  /// Removes the latest registration of this object and member.
  template <class C>
  void UnregisterEvent(std::string_view eventName, C* target, void (C::*method)()) {
    if (auto it = events_.find(eventName); it != events_.end()) it->second->Unsubscribe(target, method);
  }

  /// Runs the name's callbacks in registration order; an unknown name does nothing.
  void PatchEvent(std::string_view eventName);
  /// Forgets every name (callbacks of a patch in progress stop running).
  void ClearEvents();

  bool HasEvent(std::string_view eventName) const { return events_.find(eventName) != events_.end(); }
  /// Live callbacks under the name (0 for an unknown name).
  std::size_t CallbackCount(std::string_view eventName) const;

 private:
  using Hub = engine::Event<>;
  Hub& Slot(const std::string& eventName);

  // Shared so that a patch keeps its hub alive when a callback clears the observer.
  std::map<std::string, std::shared_ptr<Hub>, std::less<>> events_;
};

}  // namespace KodoExtension
