/*
 * Runs the play screen: it connects the buttons and two game events on the first frame, then
 * reacts to them. Flying swaps the two control groups, the first camera input removes the hint,
 * and the shop and pause buttons log an analytics event before opening their screens. ToggleAlpha
 * flips isShowing, and ApplyAlpha carries that flag to the UI group and to the screen's fade.
 */
#include "game/gui/play_gui_s.h"

#include "api/analytics/firebase_logger.h"
#include "game/gui/play/hud_field.h"
#include "game/gui/setting_gui_s.h"
#include "game/gui/shop/shop_gui_s.h"
#include "game/input/ui_touch_panel_s.h"
#include "game/player/player_s.h"
#include "kodo/animation/graphic_fade.h"
#include "kodo/gui/gui_controller.h"

void PlayGUIS::OnFirstFrame() {
  isShowing = true;
  isUseRotateCameraTemp = false;
  const char* type = "PlayGUIS";
  // Require's result guards the subscription, so a button that is not set costs only its own
  // action and the rest is still connected.
  if (PlayHud::Require(*this, pauseButton.Get(), type, "pauseButton"))
    pauseButton->onClick.Subscribe(this, &PlayGUIS::OnClickPauseButton);
  if (PlayHud::Require(*this, shopButton.Get(), type, "shopButton"))
    shopButton->onClick.Subscribe(this, &PlayGUIS::OnClickShopButton);
  if (PlayHud::Require(*this, toggleAlphaButton.Get(), type, "toggleAlphaButton"))
    toggleAlphaButton->onClick.Subscribe(this, &PlayGUIS::ToggleAlpha);
  PlayHud::Require(*this, flyGroup.Get(), type, "flyGroup");
  PlayHud::Require(*this, normalGroup.Get(), type, "normalGroup");
  PlayHud::Require(*this, cameraTutorial.Get(), type, "cameraTutorial");
  PlayerS::OnToggleFly.Subscribe(this, &PlayGUIS::ToggleFly);
  // Starts with the riding controls, whatever the template left active, until a fly event arrives.
  ToggleFly(false);
  UITouchPanelS::OnChangeInput.Subscribe(this, &PlayGUIS::OnUseRotate);
}

// The groups always get opposite states, and either one may be missing.
void PlayGUIS::ToggleFly(bool isFly) {
  if (engine::SceneObject* fly = flyGroup.Get()) fly->SetActive(isFly);
  if (engine::SceneObject* normal = normalGroup.Get()) normal->SetActive(!isFly);
}

// Only the fact that input came matters, not its amount. After the first call the flag ends the
// method early, so the hint is not touched again.
void PlayGUIS::OnUseRotate(engine::Vector2) {
  if (isUseRotateCameraTemp) return;
  isUseRotateCameraTemp = true;
  if (engine::SceneObject* hint = cameraTutorial.Get()) hint->SetActive(false);
}

void PlayGUIS::OnClickShopButton() {
  API::LogEvent::FirebaseLogger::LogEvent("click_shop");
  KodoExtension::GUI::GUIController::Ins()->Open<ShopGUIS>();
}

void PlayGUIS::OnClickPauseButton() {
  API::LogEvent::FirebaseLogger::LogEvent("click_settings");
  KodoExtension::GUI::GUIController::Ins()->Open<SettingGUIS>();
}

void PlayGUIS::ToggleAlpha() {
  isShowing = !isShowing;
  ApplyAlpha();
}

void PlayGUIS::ApplyAlpha() {
  const float alpha = isShowing ? 1.0f : 0.0f;
  // The screen's fade shows it at this alpha too, so a hidden HUD stays hidden when reopened.
  if (auto* fade = GetComponent<KodoExtension::Animation::GraphicFade>()) fade->visibleConfigs.Alpha = alpha;
  engine::ui::UIGroup* group = nullptr;
  // The group of the screen's animation comes first; the one on this object is used only when
  // there is no animation or it has no group.
  if (KodoExtension::Animation::GUIAnim* a = anim.Get()) group = a->group.Get();
  if (!group) group = GetComponent<engine::ui::UIGroup>();
  if (group) group->SetAlpha(alpha);
}
