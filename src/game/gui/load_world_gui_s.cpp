/*
 * Shows the progress of a loading world as a percentage and a bar. From the first frame until
 * destruction it listens to the stage manager's progress event; a report sets the text and stores
 * a target, and FrameTick moves the bar toward that target.
 */
#include "game/gui/load_world_gui_s.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "engine/core/time.h"
#include "game/stage/stage_manager_s.h"

void LoadWorldGUIS::Reflect(engine::TypeBuilder<LoadWorldGUIS>& t) {
  t.Base<KodoExtension::GUI::BaseGUI>()
      .Field("loadingPercent", &LoadWorldGUIS::loadingPercent)
      .Field("progressImage", &LoadWorldGUIS::progressImage)
      .Field("updateSpeed", &LoadWorldGUIS::updateSpeed);
}

// Halves go to the even neighbour: 0.125 gives 12.5 and shows 12%, 0.375 gives 37.5 and shows 38%.
std::string LoadWorldGUIS::PercentText(float progress) {
  // nearbyint follows the rounding mode, which is to-nearest-even unless someone changed it.
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const long percent = std::lrint(static_cast<double>(progress) * 100.0);
  std::fesetround(saved);
  return "加载中: " + std::to_string(percent) + "%";
}

void LoadWorldGUIS::OnFirstFrame() {
  StageManagerS::OnUpdateLoadingProgress.Subscribe(this, &LoadWorldGUIS::UpdateLoadPercent);
}

void LoadWorldGUIS::OnDestroy() {
  StageManagerS::OnUpdateLoadingProgress.Unsubscribe(this, &LoadWorldGUIS::UpdateLoadPercent);
}

void LoadWorldGUIS::Open() {
  BaseGUI::Open();
  UpdateLoadPercent(0);
  // UpdateLoadPercent moves just the target; without this a reopened bar would slide back from its
  // last fill.
  if (engine::ui::Image* bar = progressImage.Get()) bar->SetFillAmount(0);
}

void LoadWorldGUIS::UpdateLoadPercent(float progress) {
  if (engine::ui::Text* text = loadingPercent.Get()) text->SetText(PercentText(progress));
  targetFillAmout = progress;
}

void LoadWorldGUIS::FrameTick() {
  engine::ui::Image* bar = progressImage.Get();
  if (!bar) return;
  // At speed 5 a 0.02 s frame covers a tenth of the remaining distance. A 0.3 s frame would give
  // 1.5, and the clamp stops the bar from overshooting.
  const float step = std::clamp(updateSpeed * engine::Time::deltaTime(), 0.0f, 1.0f);
  bar->SetFillAmount(bar->fillAmount + (targetFillAmout - bar->fillAmount) * step);
}
