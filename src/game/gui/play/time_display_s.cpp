/*
 * Shows the play clock as text. The first frame writes the current time, or zero without a
 * manager, and then each clock event goes through UpdateTime.
 */
#include "game/gui/play/time_display_s.h"

#include "game/gui/play/hud_field.h"
#include "game/managers/gameplay_manager_s.h"
#include "kodo/settings/date_time_extension.h"

std::string TimeDisplayS::Format(float seconds) {
  return KodoExtension::DateTimeExtension::ToMinuteFormat(seconds);
}

void TimeDisplayS::OnFirstFrame() {
  PlayHud::Require(*this, timeText.Get(), "TimeDisplayS", "timeText");
  const GameplayManagerS* gameplay = GameplayManagerS::Ins();
  UpdateTime(gameplay ? gameplay->PlayTime() : 0.0f);
  GameplayManagerS::OnUpdatePlayTime.Subscribe(this, &TimeDisplayS::UpdateTime);
}

void TimeDisplayS::UpdateTime(float seconds) {
  engine::ui::Text* text = timeText.Get();
  if (!text) return;
  std::string value = Format(seconds);
  // The label's own text is compared too, so a text changed from elsewhere is written again within
  // the same second.
  if (value == shown_ && text->text == value) return;
  // Copied before the move below empties value.
  shown_ = value;
  text->SetText(std::move(value));
}
