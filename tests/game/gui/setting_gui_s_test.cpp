/*
 * Exercises the settings popup: its pause, its widgets and the keys that open it. Pauses are
 * counted in KodoEManager, and time runs again only when the count returns to zero, which lets
 * popups overlap. Widgets are driven through their own SetValue or onClick, and the results are
 * read back from the store, the change events and the audio settings. Several tests prepare stored
 * values first, because the widgets take their starting state from them when the popup opens.
 */
#include "game/gui/setting_gui_s.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/gamepad.h"
#include "engine/input/keyboard.h"
#include "engine/ui/slider.h"
#include "game/gui/restart_game_gui_s.h"
#include "game/gui/screen_keys_s.h"
#include "game/gui/setting_group_s.h"
#include "game/managers/play_scene.h"
#include "kodo/audio/kodo_audio_settings.h"
#include "kodo/core/kodo_e_manager.h"
#include "kodo/gui/gui_controller.h"
#include "kodo/gui/ui/audio_setting_slider.h"
#include "kodo/gui/ui/setting_toggle.h"
#include "kodo/settings/player_datas.h"

namespace {

using KodoExtension::KodoEManager;
using KodoExtension::Audio::AudioMixerGroupType;
using KodoExtension::Audio::KodoAudioSettings;
using KodoExtension::GUI::GUIController;

// The authored settings popup over the play scene.
class SettingGUISTest : public PlaySceneTest {
 protected:
  void SetUp() override {
    PlaySceneTest::SetUp();
    // These defaults are static and outlast a test, so they are emptied to keep volumes from one
    // test out of the next.
    KodoAudioSettings::defaultVolums.clear();
  }
  SettingGUIS* OpenSettings() {
    auto* gui = GUIController::Ins()->Open<SettingGUIS>();
    EXPECT_NE(gui, nullptr);
    Frame();  // the widgets' first frame
    return gui;
  }
  // Reports a missing element or component with its path and returns null without ending the test.
  // The screen itself must not be null.
  template <class T>
  static T* Part(SettingGUIS* gui, const std::string& path) {
    engine::Transform* t = gui->transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    T* c = t ? t->GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr) << path;
    return c;
  }
  static engine::ui::Slider* Slider(SettingGUIS* gui, const std::string& name) {
    return Part<engine::ui::Slider>(gui, "Panel/Group/" + name);
  }
  static int NumPaused() { return KodoEManager::Ins()->numPaused; }
};

TEST_F(SettingGUISTest, PausesWhileOpenAndResumesOnlyWhenNoOtherPopupHoldsAPause) {
  ASSERT_EQ(engine::Time::timeScale(), 1);
  SettingGUIS* gui = OpenSettings();
  ASSERT_NE(gui, nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_EQ(NumPaused(), 1);
  ASSERT_EQ(gui->closeButtons.size(), 2u);
  gui->closeButtons[0]->onClick.Invoke();
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(NumPaused(), 0);

  // Over a pause popup: closing settings leaves the game paused, even when closed twice over.
  auto* confirm = GUIController::Ins()->Open<RestartGameGUIS>();
  ASSERT_NE(confirm, nullptr);
  OpenSettings();
  EXPECT_EQ(NumPaused(), 2);
  // The first button already closes the popup and the second closes it again. The count must still
  // fall by one only, from 2 to 1; releasing twice would take away the confirmation's pause and
  // start the game behind it.
  for (const auto& button : gui->closeButtons) button->onClick.Invoke();
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_EQ(NumPaused(), 1);
  confirm->Close();
  EXPECT_EQ(engine::Time::timeScale(), 1);
  // Time resumes at once on closing, but the object is switched off only after the hide animation.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FALSE(gui->sceneObject().activeSelf());
}

// The settings let go of their pause (time 1) and the confirmation takes one (time 0) in the same
// call: the count is one, held by the confirmation, and dismissing it lets the game run.
TEST_F(SettingGUISTest, RestartHandsThePauseToTheConfirmationWithinTheFrame) {
  UnlockUpTo(2);
  SettingGUIS* gui = OpenSettings();
  ASSERT_NE(gui, nullptr);
  ASSERT_TRUE(gui->restartGameButton);
  gui->restartGameButton->onClick.Invoke();
  auto* confirm = GUIController::Ins()->GetGUI<RestartGameGUIS>();
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(gui->heldPauses(), 0);
  EXPECT_TRUE(confirm->isPaused);
  EXPECT_TRUE(confirm->sceneObject().activeSelf());
  EXPECT_EQ(NumPaused(), 1);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  // Stage 2 was unlocked above, so it would be locked again had the reset already run.
  EXPECT_TRUE(worlds->GetStage(2)->IsUnlocked()) << "only asked, nothing restarted yet";
  confirm->closeButtons[0]->onClick.Invoke();
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(NumPaused(), 0);
  EXPECT_TRUE(worlds->GetStage(2)->IsUnlocked());
}

TEST_F(SettingGUISTest,
       WithNothingStoredTheSlidersShowHalfAndEverySwitchOnAndOpeningStoresNothingOfTheCamera) {
  SettingGUIS* gui = OpenSettings();
  ASSERT_NE(gui, nullptr);
  for (const char* name : {"Fov", "Sensitive"}) EXPECT_FLOAT_EQ(Slider(gui, name)->value, 0.5f) << name;
  // Showing a default must not write it. Setting a slider's starting value could trigger its
  // change handler, and the missing keys show that nothing was stored that way.
  EXPECT_FALSE(store.HasKey("fov_seting"));
  EXPECT_FALSE(store.HasKey("sensitive_seting"));
  for (const char* name : {"MasterToggle", "BgMusicToggle", "SFXToggle", "VibrateToggle"})
    EXPECT_TRUE(Part<KodoExtension::GUI::ToggleButton>(gui, "Panel/Group/" + std::string(name))->isActive)
        << name;
  for (const char* name : {"MasterVolume", "BgMusicVolume", "SFXVolume"})
    EXPECT_FLOAT_EQ(Slider(gui, name)->value, 1) << name;
  // The bare play scene's player complains each frame; anything else is the template's.
  for (const std::string& e : errors) EXPECT_EQ(e.rfind("PlayerS on", 0), 0u) << e;
}

TEST_F(SettingGUISTest, EveryChangeIsStoredAndAnnouncedAtOnce) {
  // Stored before opening, so the slider has to start from it and not from the default half.
  store.SetFloat("fov_seting", 0.8f);
  SettingGUIS* gui = OpenSettings();
  ASSERT_NE(gui, nullptr);
  EXPECT_FLOAT_EQ(Slider(gui, "Fov")->value, 0.8f);
  // All four events write to one list, so their order across types is checked too. std::to_string
  // prints floats with six decimals, hence "fov 1.000000", and the channels appear as their enum
  // numbers, 1 for BgMusic and 2 for SFX.
  std::vector<std::string> seen;
  auto fov =
      DataManagerS::OnChangeFOV.Subscribe([&](float v) { seen.push_back("fov " + std::to_string(v)); });
  auto sensitive = DataManagerS::OnChangeSensitive.Subscribe(
      [&](float v) { seen.push_back("sensitive " + std::to_string(v)); });
  auto volume = KodoAudioSettings::OnChangeAudioVolumn.Subscribe(
      [&](AudioMixerGroupType t) { seen.push_back("volume " + std::to_string(static_cast<int>(t))); });
  auto state = KodoAudioSettings::OnChangeAudioState.Subscribe(
      [&](AudioMixerGroupType t) { seen.push_back("on " + std::to_string(static_cast<int>(t))); });
  Slider(gui, "Fov")->SetValue(1);
  Slider(gui, "Sensitive")->SetValue(0.25f);
  Slider(gui, "BgMusicVolume")->SetValue(0.4f);
  Part<engine::ui::Button>(gui, "Panel/Group/SFXToggle")->onClick.Invoke();
  // Vibration belongs to no audio channel, so this click adds nothing to the list and is verified
  // through PlayerDatas at the end.
  Part<engine::ui::Button>(gui, "Panel/Group/VibrateToggle")->onClick.Invoke();
  // The subscribers hold a reference to the local list, so they leave the static events before it
  // is destroyed.
  DataManagerS::OnChangeFOV.Unsubscribe(fov);
  DataManagerS::OnChangeSensitive.Unsubscribe(sensitive);
  KodoAudioSettings::OnChangeAudioVolumn.Unsubscribe(volume);
  KodoAudioSettings::OnChangeAudioState.Unsubscribe(state);
  EXPECT_EQ(seen, (std::vector<std::string>{"fov 1.000000", "sensitive 0.250000", "volume 1", "on 2"}));
  // The fallback of -1 lies outside the sliders' values, so a key that was never written cannot
  // pass for a stored one.
  EXPECT_FLOAT_EQ(store.GetFloat("fov_seting", -1), 1);
  EXPECT_FLOAT_EQ(store.GetFloat("sensitive_seting", -1), 0.25f);
  EXPECT_FLOAT_EQ(store.GetFloat("audio_volumn_BgMusic", -1), 0.4f);
  EXPECT_FALSE(KodoAudioSettings::IsOn(AudioMixerGroupType::SFX));
  EXPECT_FALSE(KodoExtension::PlayerDatas::CanVibrate());
}

// A music slider at 0 could also be a stored volume, so nothing is stored for it: the zero can
// only come from the switch. The SFX slider at 1 shows that other channels are unaffected.
TEST_F(SettingGUISTest, AChannelSwitchedOffStartsItsVolumeSliderAtZero) {
  KodoAudioSettings::SetOn(AudioMixerGroupType::BgMusic, false);
  SettingGUIS* gui = OpenSettings();
  ASSERT_NE(gui, nullptr);
  EXPECT_FLOAT_EQ(Slider(gui, "BgMusicVolume")->value, 0);
  EXPECT_FLOAT_EQ(Slider(gui, "SFXVolume")->value, 1);
  EXPECT_FALSE(Part<KodoExtension::GUI::ToggleButton>(gui, "Panel/Group/BgMusicToggle")->isActive);
}

// Escape, and Start on a connected gamepad, pause into the settings and close them again; a
// gamepad that is not there is not read.
TEST_F(SettingGUISTest, EscapeAndTheGamepadsStartOpenTheSettingsAndCloseThem) {
  engine::SceneObject::Create("Keys")->AddComponent<ScreenKeysS>();
  auto settings = [] { return GUIController::Ins()->GetGUI<SettingGUIS>(); };
  // Looks the screen up on every call and accepts that there may be none yet.
  auto showing = [&] { return settings() && settings()->sceneObject().activeSelf(); };
  auto settle = [&] {
    for (int i = 0; i < 40; ++i) Frame();
  };
  const struct {
    const char* what;
    std::function<void()> press, release;
  } ways[] = {
      {"Escape", [] { engine::Keyboard::Press(engine::Key::Escape); },
       [] { engine::Keyboard::Release(engine::Key::Escape); }},
      {"Start", [] { engine::Gamepad::Press(engine::GamepadButton::Start); },
       [] { engine::Gamepad::Release(engine::GamepadButton::Start); }},
  };
  engine::Gamepad::SetPresent(true);
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    // The key is down for exactly one frame, so one press must toggle once.
    way.press();
    Frame();
    way.release();
    EXPECT_TRUE(showing());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // Lets the opening finish before the same key is pressed again to close.
    settle();
    way.press();
    Frame();
    way.release();
    // The popup stays active during its hide animation, so the check has to wait, unlike the one
    // after opening.
    settle();
    EXPECT_FALSE(showing());
    EXPECT_EQ(engine::Time::timeScale(), 1);
  }
  engine::Gamepad::SetPresent(false);
  // The same Start press as before, now with the gamepad marked absent: the press is set, yet the
  // settings must remain closed.
  ways[1].press();
  Frame();
  ways[1].release();
  EXPECT_FALSE(showing());
  for (const auto& e : errors) EXPECT_EQ(e.find("ScreenKeysS"), std::string::npos) << e;
}

}  // namespace
