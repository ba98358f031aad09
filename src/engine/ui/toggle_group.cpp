#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/ui/toggle.h"

namespace engine::ui {

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles_) {
    if (t->isOn) out.push_back(t);
  }
  return out;
}

void ToggleGroup::Register(Toggle* t) {
  if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) { std::erase(toggles_, t); }

void ToggleGroup::NotifyOn(Toggle* on) {
  // A copy: switching a toggle off may run listeners that change the group.
  const std::vector<Toggle*> others = toggles_;
  for (Toggle* t : others) {
    if (t != on && t->isOn) t->SetIsOn(false);
  }
}

}  // namespace engine::ui
