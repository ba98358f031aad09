#pragma once
// An on/off switch: a click flips isOn and shows or hides its check graphic. In a toggle group turning
// one on turns the others off; clicking the one that is on does nothing unless the group allows none.
#include "engine/core/event.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle_group.h"

namespace engine::ui {

class Toggle final : public Selectable, public IPointerClickHandler {
 public:
  bool isOn = false;
  /// Enabled while on.
  Ref<Graphic> graphic;
  Ref<ToggleGroup> group;
  Event<bool> onValueChanged;

  static void Reflect(TypeBuilder<Toggle>& t) {
    t.Base<Selectable>()
        .Field("isOn", &Toggle::isOn)
        .Field("graphic", &Toggle::graphic)
        .Field("group", &Toggle::group);
  }

  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void SetGroup(ToggleGroup* g);
  void OnPointerClick(PointerEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(bool on, bool notify);
};

}  // namespace engine::ui
