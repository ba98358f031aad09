/*
 * Shows how far the player has come through the stages, as a text and as a fill bar. The first
 * frame, a stage unlock and a game reset all lead to UpdateProgress, which reads the index and the
 * total afresh from the data manager, so no progress is cached here.
 */
#include "game/gui/play/stage_progress_ui_s.h"

#include "game/datas/data_manager_s.h"
#include "game/gui/play/hud_field.h"
#include "game/managers/gameplay_manager_s.h"
#include "game/stage/check_point_s.h"
#include "kodo/gui/ui/ui_strings.h"

namespace {

// Replaces the first occurrence only; a text without the token is left unchanged.
void Replace(std::string& s, const std::string& token, const std::string& value) {
  if (const auto at = s.find(token); at != std::string::npos) s.replace(at, token.size(), value);
}

}  // namespace

// Index 4 of 20 stages fills in 5 and 20; an index of -1 would show 0.
std::string StageProgressUIS::Format(int lastUnlockedIndex, int total) {
  std::string text = KodoExtension::GUI::UIStrings::Get(kTextKey, "StageProgressUIS");
  Replace(text, "{0}", std::to_string(lastUnlockedIndex + 1));
  Replace(text, "{1}", std::to_string(total));
  return text;
}

void StageProgressUIS::OnFirstFrame() {
  PlayHud::Require(*this, percentText.Get(), "StageProgressUIS", "percentText");
  PlayHud::Require(*this, progressFill.Get(), "StageProgressUIS", "progressFill");
  CheckPointS::OnUnlockStage.Subscribe(this, &StageProgressUIS::OnReachStage);
  GameplayManagerS::OnResetGame.Subscribe(this, &StageProgressUIS::UpdateProgress);
  UpdateProgress();
}

void StageProgressUIS::UpdateProgress() {
  DataManagerS* data = DataManagerS::Ins();
  const ListWorldDataS* worlds = data ? data->Worlds() : nullptr;
  // Shown before the catalogues load: the next unlock or restart fills it in.
  if (!worlds) return;
  const int index = worlds->GetLastUnlockedStageIndex();
  const int total = worlds->GetTotalStage();
  if (engine::ui::Text* text = percentText.Get()) text->SetText(Format(index, total));
  // Index 4 of 20 fills (4 + 1) / 20 = 0.25 of the bar. A total of 0 gives an empty bar instead of
  // a division by zero.
  if (engine::ui::Image* fill = progressFill.Get())
    fill->SetFillAmount(total > 0 ? static_cast<float>(index + 1) / static_cast<float>(total) : 0.0f);
}

void StageProgressUIS::OnReachStage(StageDataS*) { UpdateProgress(); }
