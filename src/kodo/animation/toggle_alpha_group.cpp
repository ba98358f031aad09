/*
 * Finds a UI group once and then sets its alpha from key presses, polled frame by frame.
 */
#include "kodo/animation/toggle_alpha_group.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/keyboard.h"

namespace KodoExtension::Animation {

void ToggleAlphaGroup::OnFirstFrame() {
  canvasGroup = GetComponent<engine::ui::UIGroup>();
  if (!canvasGroup) {
    engine::Log::Error("ToggleAlphaGroup on \"" + sceneObject().name() + "\" has no UIGroup beside it");
  }
}

void ToggleAlphaGroup::FrameTick() {
  using engine::Keyboard;
  // U is tested as held but the digits as newly pressed, so U must be down by the frame the digit
  // goes down.
  if (!Keyboard::present() || !Keyboard::GetKey(engine::Key::U)) return;
  engine::ui::UIGroup* group = canvasGroup.Get();
  if (!group) return;
  if (Keyboard::GetKeyDown(engine::Key::Alpha1)) group->SetAlpha(0);
  if (Keyboard::GetKeyDown(engine::Key::Alpha2)) group->SetAlpha(1);
}

}  // namespace KodoExtension::Animation
