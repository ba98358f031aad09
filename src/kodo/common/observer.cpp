/*
 * Creates a hub on a name's first registration; patching and counting only look names up.
 */
#include "kodo/common/observer.h"

namespace KodoExtension {

Observer::Hub& Observer::Slot(const std::string& eventName) {
  auto it = events_.find(eventName);
  if (it == events_.end()) it = events_.emplace(eventName, std::make_shared<Hub>()).first;
  return *it->second;
}

void Observer::PatchEvent(std::string_view eventName) {
  auto it = events_.find(eventName);
  if (it == events_.end()) return;
  const std::shared_ptr<Hub> hub = it->second;
  hub->Invoke();
}

void Observer::ClearEvents() {
  // Clearing comes before the map lets go, because a patch in progress still holds its hub and
  // would go on to the remaining callbacks.
  for (auto& [name, hub] : events_) hub->Clear();
  events_.clear();
}

std::size_t Observer::CallbackCount(std::string_view eventName) const {
  auto it = events_.find(eventName);
  return it == events_.end() ? 0 : it->second->subscriberCount();
}

}  // namespace KodoExtension
