#pragma once
// A pressable button: onClick when the same finger presses and releases on it without dragging beyond
// the threshold; onPress / onRelease for every press and release while interactable.
#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;
  Event<> onPress;
  Event<> onRelease;

  static void Reflect(TypeBuilder<Button>& t) { t.Base<Selectable>(); }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;

 private:
  std::vector<int> held_;
};

}  // namespace engine::ui
