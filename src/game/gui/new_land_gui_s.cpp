/*
 * Fills a panel with a stage's picture, name and the total play time, and grants a coin once the
 * panel has opened.
 */
#include "game/gui/new_land_gui_s.h"

#include "engine/core/log.h"
#include "game/datas/data_manager_s.h"
#include "game/managers/gameplay_manager_s.h"
#include "kodo/settings/date_time_extension.h"

void NewLandGUIS::Reflect(engine::TypeBuilder<NewLandGUIS>& t) {
  t.Base<KodoExtension::GUI::BasePauseGUI>()
      .Field("avatarImage", &NewLandGUIS::avatarImage)
      .Field("nameText", &NewLandGUIS::nameText)
      .Field("timeText", &NewLandGUIS::timeText);
}

void NewLandGUIS::SetLand(StageDataS* stage) {
  // Set before the null check: a null stage clears `data`, while the picture and texts keep what
  // they showed.
  data = stage;
  if (!stage) {
    engine::Log::Error("NewLandGUIS: SetLand without a stage");
    return;
  }
  if (engine::ui::Image* avatar = avatarImage.Get()) avatar->sprite = stage->Avatar;
  if (engine::ui::Text* name = nameText.Get()) name->SetText(stage->Name);
  const GameplayManagerS* gameplay = GameplayManagerS::Ins();
  // Whole seconds, the fraction dropped: 125.9 counts as 125. Without a gameplay manager the time
  // shown is zero.
  const int seconds = gameplay ? static_cast<int>(gameplay->PlayTime()) : 0;
  if (engine::ui::Text* time = timeText.Get()) {
    time->SetText("Total time: " + KodoExtension::DateTimeExtension::GetMinuteFormat(seconds));
  }
}

void NewLandGUIS::OnOpened() {
  BasePauseGUI::OnOpened();
  DataManagerS::GetCoin(1, 1);
}
