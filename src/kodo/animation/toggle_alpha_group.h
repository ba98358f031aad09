#pragma once
// Development shortcut: with U held, 1 hides the UI group on its object (alpha 0) and 2 shows it.
// Acts only where a hardware keyboard is present.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/ui/ui_group.h"

namespace KodoExtension::Animation {

class ToggleAlphaGroup : public engine::Component {
 public:
  /// The UI group on its own object, looked up at the first frame.
  engine::Ref<engine::ui::UIGroup> canvasGroup;

  void OnFirstFrame() override;
  void FrameTick() override;

  static void Reflect(engine::TypeBuilder<ToggleAlphaGroup>&) {}
};

}  // namespace KodoExtension::Animation
