/*
 * Keeps the button's icon in step with the gameplay manager's slow-motion flag. Click only flips
 * the flag on the manager and leaves the icon alone; the icon is set in Active, which runs once on
 * the first frame and then from the UpdateSlomotion event.
 */
#include "game/gui/play/slomo_button_s.h"

#include "engine/ui/button.h"
#include "game/gui/play/hud_field.h"
#include "game/managers/gameplay_manager_s.h"

void SlomoButtonS::OnFirstFrame() {
  PlayHud::Require(*this, graphicImage.Get(), "SlomoButtonS", "graphicImage");
  PlayHud::Require(*this, !activeSprite.empty(), "SlomoButtonS", "activeSprite");
  PlayHud::Require(*this, !disableSprite.empty(), "SlomoButtonS", "disableSprite");
  GameplayManagerS::UpdateSlomotion.Subscribe(this, &SlomoButtonS::Active);
  if (auto* button = GetComponent<engine::ui::Button>();
      PlayHud::Require(*this, button != nullptr, "SlomoButtonS", "Button beside it"))
    button->onClick.Subscribe(this, &SlomoButtonS::Click);
  // Sets the icon at once instead of waiting for an event; with no manager the button starts with
  // disableSprite.
  const GameplayManagerS* gameplay = GameplayManagerS::Ins();
  Active(gameplay && gameplay->IsSlowmotion());
}

void SlomoButtonS::Active(bool value) {
  engine::ui::Image* image = graphicImage.Get();
  const std::string& sprite = value ? activeSprite : disableSprite;
  // An icon left out keeps the authored one rather than blanking the button.
  if (image && !sprite.empty()) image->sprite = sprite;
}

void SlomoButtonS::Click() {
  if (GameplayManagerS* gameplay = GameplayManagerS::Ins())
    gameplay->SetIsSlowmotion(!gameplay->IsSlowmotion());
}
