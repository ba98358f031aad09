/*
 * Drives the loading bar with a long linear fill and, beside it, a routine that waits for
 * EndConditionHolds and then swaps in a short fill. The fill that completes calls OnLoadEnded,
 * which starts EndLoad to wait for the opener's condition, show the banner and close. Tween
 * callbacks hold a Ref to the screen and do nothing once it is gone.
 */
#include "api/gui/loading_gui.h"

#include <cstdio>
#include <string>

#include "api/ads/ad_manager.h"
#include "api/remote_config/remote_config_manager.h"
#include "engine/core/log.h"
#include "engine/tween/value_tweens.h"

namespace API {

void LoadingGUI::Reflect(engine::TypeBuilder<LoadingGUI>& t) {
  t.Base<KodoExtension::GUI::BaseGUI>()
      .Field("loadImage", &LoadingGUI::loadImage)
      .Field("endLoadTime", &LoadingGUI::endLoadTime)
      .Field("waitFirebase", &LoadingGUI::waitFirebase);
}

LoadingGUI* LoadingGUI::SetWait(std::function<bool()> condition) {
  Wait = std::move(condition);
  needWait = static_cast<bool>(Wait);
  return this;
}

bool LoadingGUI::EndConditionHolds() const {
  const Ads::AdManager* ads = Ads::AdManager::Ins();
  // Without an ad manager the condition stays false, so the screen ends through the long fill.
  if (!ads || !ads->IsAOAShowed()) return false;
  if (!waitFirebase) return true;
  const RemoteConfig::RemoteConfigManager* remote = RemoteConfig::RemoteConfigManager::Ins();
  return remote && remote->IsFetchedDatas();
}

float LoadingGUI::LoadSeconds() const {
  const Ads::AdManager* ads = Ads::AdManager::Ins();
  return (ads ? ads->RemoteSettings.MaxTimeLoadAOAInStart : Ads::AdsRemoteSetting{}.MaxTimeLoadAOAInStart) +
         1;
}

void LoadingGUI::Open() {
  BaseGUI::Open();
  loadEnded = false;
  if (!loadImage) engine::Log::Error("LoadingGUI: no loadImage in the template; the bar is not drawn");
  if (engine::ui::Image* bar = loadImage.Get()) bar->SetFillAmount(0);
  const float seconds = LoadSeconds();
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
  engine::Log::Info(std::string("Load in ") + text + "s.");
  FillTo1(seconds);
  StartRoutine(WaitEndCondition());
}

void LoadingGUI::FillTo1(float seconds) {
  // The earlier fill is killed first so that two tweens never write the same bar.
  loadTween.Kill();
  engine::Ref<LoadingGUI> self(this);
  // The fill starts from the bar's current amount. With no image it reads 0, but the tween still
  // runs, so OnLoadEnded is reached.
  auto get = [self] {
    const LoadingGUI* gui = self.Get();
    return gui && gui->loadImage ? gui->loadImage->fillAmount : 0.0f;
  };
  auto set = [self](float v) {
    if (LoadingGUI* gui = self.Get(); gui && gui->loadImage) gui->loadImage->SetFillAmount(v);
  };
  loadTween = engine::Tweens::To(get, set, 1, seconds)
                  .SetEase(engine::Ease::Linear)
                  .SetUpdate(true)
                  .SetTarget(this)
                  .OnComplete([self] {
                    if (LoadingGUI* gui = self.Get()) gui->OnLoadEnded();
                  });
}

engine::Routine LoadingGUI::WaitEndCondition() {
  co_await engine::WaitUntil([this] { return EndConditionHolds(); });
  // The long fill gives way to a short one from where the bar stands.
  if (!loadEnded) FillTo1(endLoadTime);
}

void LoadingGUI::OnLoadEnded() {
  // Set before EndLoad runs, so that WaitEndCondition, if its condition holds later, starts no
  // second fill and no second EndLoad.
  loadEnded = true;
  StartRoutine(EndLoad());
}

engine::Routine LoadingGUI::EndLoad() {
  // Wait is tested on each poll because SetWait may empty it meanwhile.
  if (needWait) co_await engine::WaitUntil([this] { return !Wait || Wait(); });
  if (Ads::AdManager* ads = Ads::AdManager::Ins()) ads->ShowBanner();
  Close();
}

}  // namespace API
