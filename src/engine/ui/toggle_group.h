#pragma once
// Keeps at most one of its toggles on (exactly one unless allowSwitchOff).
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"

namespace engine::ui {

class Toggle;

class ToggleGroup final : public Component {
 public:
  bool allowSwitchOff = false;

  static void Reflect(TypeBuilder<ToggleGroup>& t) {
    t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
  }

  /// The toggles that are on.
  std::vector<Toggle*> ActiveToggles() const;
  const std::vector<Toggle*>& toggles() const { return toggles_; }

 private:
  friend class Toggle;
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  /// `t` turned on: every other toggle of the group goes off.
  void NotifyOn(Toggle* t);
  std::vector<Toggle*> toggles_;
};

}  // namespace engine::ui
