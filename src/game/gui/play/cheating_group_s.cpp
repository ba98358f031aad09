/*
 * Steps through the stages of all worlds by index and asks the stage manager to go to the chosen
 * one. Next and Prev change stageIndex, show it in the input and go; Go takes the index from the
 * input instead. The catalogue is looked up at each use, so calls made before it exists find no
 * stage and do nothing.
 */
#include "game/gui/play/cheating_group_s.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "api/ads/ad_manager.h"
#include "engine/core/scene_object.h"
#include "game/datas/data_manager_s.h"
#include "game/gui/play/hud_field.h"
#include "game/stage/stage_manager_s.h"

namespace {

const ListWorldDataS* Worlds() {
  const DataManagerS* data = DataManagerS::Ins();
  return data ? data->Worlds() : nullptr;
}

}  // namespace

// An empty catalogue would give -1; the floor of 0 keeps the clamp in Go valid, as its upper bound
// may not be below 0.
int CheatingGroupS::lastStageIndex() const {
  const ListWorldDataS* worlds = Worlds();
  return worlds ? std::max(0, worlds->GetTotalStage() - 1) : 0;
}

StageDataS* CheatingGroupS::StageData() const {
  const ListWorldDataS* worlds = Worlds();
  return worlds ? worlds->GetStage(stageIndex) : nullptr;
}

void CheatingGroupS::OnFirstFrame() {
  const char* type = "CheatingGroupS";
  if (PlayHud::Require(*this, nextButton.Get(), type, "nextButton"))
    nextButton->onClick.Subscribe(this, &CheatingGroupS::Next);
  if (PlayHud::Require(*this, prevButton.Get(), type, "prevButton"))
    prevButton->onClick.Subscribe(this, &CheatingGroupS::Prev);
  if (PlayHud::Require(*this, goButton.Get(), type, "goButton"))
    goButton->onClick.Subscribe(this, &CheatingGroupS::Go);
  PlayHud::Require(*this, levelInput.Get(), type, "levelInput");
  const API::Ads::AdManager* ads = API::Ads::AdManager::Ins();
  // The buttons are connected first, so the group works if something activates it later.
  sceneObject().SetActive(ads && ads->IsCheating);
  const ListWorldDataS* worlds = Worlds();
  // Starts at the last unlocked stage, shown but not gone to.
  stageIndex = worlds ? worlds->GetLastUnlockedStageIndex() : 0;
  ShowIndex();
}

void CheatingGroupS::Next() {
  // With 10 stages, 9 is followed by 0; Prev goes from 0 to 9.
  stageIndex = stageIndex + 1 > lastStageIndex() ? 0 : stageIndex + 1;
  ShowIndex();
  GoToSelected();
}

void CheatingGroupS::Prev() {
  stageIndex = stageIndex - 1 < 0 ? lastStageIndex() : stageIndex - 1;
  ShowIndex();
  GoToSelected();
}

void CheatingGroupS::Go() {
  const engine::ui::InputField* input = levelInput.Get();
  if (!input || input->text.empty()) return;
  // A whole number as a player types one: spaces around it and a leading '+' are fine.
  std::string_view typed = input->text;
  while (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
  while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
  // from_chars takes a leading '-' but no '+', so the plus is removed here. "+-5" keeps its plus
  // and is then refused.
  if (typed.size() > 1 && typed.front() == '+' && typed[1] != '-') typed.remove_prefix(1);
  if (typed.empty()) return;
  long long value = 0;
  const char* end = typed.data() + typed.size();
  const auto [stop, error] = std::from_chars(typed.data(), end, value);
  // Refuses trailing text such as "12a", and input without digits, where parsing stops at the
  // start. A number too large passes, because its digits are all consumed.
  if (stop != end) return;
  // Too many digits for any integer still names a side to clamp to.
  if (error == std::errc::result_out_of_range)
    value = typed.front() == '-' ? 0 : lastStageIndex();
  else if (error != std::errc())
    return;
  // With 10 stages, 25 becomes 9 and -3 becomes 0.
  stageIndex = static_cast<int>(std::clamp<long long>(value, 0, lastStageIndex()));
  GoToSelected();
}

void CheatingGroupS::ShowIndex() {
  if (engine::ui::InputField* input = levelInput.Get())
    input->SetTextWithoutNotify(std::to_string(stageIndex));
}

void CheatingGroupS::GoToSelected() {
  StageManagerS* stages = StageManagerS::Ins();
  const StageDataS* stage = StageData();
  if (stages && stage) stages->Go(stage->ID);
}
