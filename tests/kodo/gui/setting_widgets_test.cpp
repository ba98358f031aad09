// The settings widgets: on/off toggles and volume sliders over the stored sound and vibration
// settings.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/store/memory_settings_store.h"
#include "engine/store/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "kodo/audio/kodo_audio_settings.h"
#include "kodo/gui/ui/audio_setting_slider.h"
#include "kodo/gui/ui/setting_toggle.h"
#include "kodo/install.h"
#include "kodo/settings/player_datas.h"

namespace {

using KodoExtension::PlayerDatas;
using KodoExtension::Audio::AudioMixerGroupType;
using KodoExtension::Audio::KodoAudioSettings;
using KodoExtension::GUI::AudioSettingSlider;
using KodoExtension::GUI::AudioToggle;
using KodoExtension::GUI::SettingToggle;
using KodoExtension::GUI::ToggleButton;
using KodoExtension::GUI::VibrateToggler;

// The order matters: the first test fills its volumes in this order and expects the music default
// at index 1.
constexpr AudioMixerGroupType kChannels[] = {AudioMixerGroupType::Master, AudioMixerGroupType::BgMusic,
                                             AudioMixerGroupType::SFX};

// Puts an empty in-memory store behind the settings for each test and collects log lines of
// warning level and above. The store, the default volumes and the log are global, so the
// destructor undoes each change.
class SettingWidgetsTest : public ::testing::Test {
 protected:
  SettingWidgetsTest() {
    KodoExtension::Install();
    // The global keeps a pointer to a member, so the destructor resets it to null before the store
    // is destroyed.
    engine::SettingsStore::SetCurrent(&store);
    KodoAudioSettings::defaultVolums.clear();
    engine::Log::SetStderr(false);
    // The sink captures this and has to be removed before the fixture dies. Each line is copied,
    // since a string_view does not own its text.
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level >= engine::LogLevel::Warning) lines.emplace_back(line);
    });
  }
  ~SettingWidgetsTest() override {
    engine::Log::RemoveSink(sink_);
    engine::Log::SetStderr(true);
    engine::SettingsStore::SetCurrent(nullptr);
    KodoAudioSettings::defaultVolums.clear();
  }

  /// A switch as the settings screen has it: button, toggle button, then the setting.
  template <class T>
  T* MakeToggle(const std::string& name) {
    // The parts are added in order of dependence: the image and button first, then the
    // ToggleButton that uses them, and the setting last. An AudioToggle's channel is set by the
    // caller afterwards.
    engine::SceneObject* o = engine::SceneObject::Create(name);
    o->AddComponent<engine::ui::Image>();
    o->AddComponent<engine::ui::Button>();
    ToggleButton* toggle = o->AddComponent<ToggleButton>();
    // The fields are filled by position, and the off sprite comes before the on sprite. Exchanging
    // the two would show each state with the other's picture. The empty text reference means no
    // title is switched.
    toggle->configs.push_back({engine::Ref<engine::ui::Image>(o->GetComponent<engine::ui::Image>()),
                               false,
                               "Sprites/UI/switch_off",
                               "Sprites/UI/switch_on",
                               {},
                               "",
                               ""});
    return o->AddComponent<T>();
  }
  AudioSettingSlider* MakeVolume(AudioMixerGroupType type) {
    engine::SceneObject* o = engine::SceneObject::Create("Volume");
    engine::ui::Slider* slider = o->AddComponent<engine::ui::Slider>();
    slider->SetValueWithoutNotify(0.25f);  // a template's value, to be replaced by the stored one
    auto* volume = o->AddComponent<AudioSettingSlider>();
    // The channel and the slider are set after the component is added but before the first frame,
    // on which the widget takes its starting value from the settings.
    volume->mixerType = type;
    volume->slider = slider;
    return volume;
  }
  // Reads the picture itself, so a test sees what is shown and not just the toggle's flag.
  static std::string Sprite(const SettingToggle* t) {
    return t->sceneObject().GetComponent<engine::ui::Image>()->sprite;
  }
  void Frame() { rt.Frame(1.0f / 60); }

  engine::MemorySettingsStore store;
  engine::Runtime rt;
  std::vector<std::string> lines;

 private:
  int sink_ = 0;
};

TEST_F(SettingWidgetsTest, WithNothingStoredEverySwitchShowsOnAndEveryVolumeItsDefault) {
  // Only music gets a default of its own. The other two channels fall back to 1, hence the
  // expected 1, 0.5, 1.
  KodoAudioSettings::SetDefault(AudioMixerGroupType::BgMusic, 0.5f);
  std::vector<SettingToggle*> toggles;
  std::vector<AudioSettingSlider*> volumes;
  for (AudioMixerGroupType type : kChannels) {
    auto* t = MakeToggle<AudioToggle>("Sound");
    t->mixerType = type;
    t->sceneObject().SetActive(false);  // authored inactive: the enable below shows the state
    t->sceneObject().SetActive(true);
    toggles.push_back(t);
    volumes.push_back(MakeVolume(type));
  }
  toggles.push_back(MakeToggle<VibrateToggler>("Vibrate"));
  Frame();
  for (SettingToggle* t : toggles) {
    EXPECT_TRUE(t->toggle->isActive) << t->sceneObject().name();
    EXPECT_EQ(Sprite(t), "Sprites/UI/switch_on");
  }
  EXPECT_FLOAT_EQ(volumes[0]->slider->value, 1);
  EXPECT_FLOAT_EQ(volumes[1]->slider->value, 0.5f);
  EXPECT_FLOAT_EQ(volumes[2]->slider->value, 1);
  // An empty store is a normal state, so it must not be logged as a problem.
  EXPECT_TRUE(lines.empty());
}

TEST_F(SettingWidgetsTest, AClickStoresTheSwitchAndEachEnableShowsWhatIsStored) {
  auto* sfx = MakeToggle<AudioToggle>("Sfx");
  sfx->mixerType = AudioMixerGroupType::SFX;
  auto* vibrate = MakeToggle<VibrateToggler>("Vibrate");
  Frame();  // the toggle buttons wire their own buttons
  std::vector<AudioMixerGroupType> announced;
  // Both callbacks are static and the lambdas write to local vectors, so they are unsubscribed
  // before the test ends.
  auto token = KodoAudioSettings::OnChangeAudioState.Subscribe(
      [&](AudioMixerGroupType type) { announced.push_back(type); });
  std::vector<bool> vibrations;
  auto vibrateToken =
      PlayerDatas::OnChangeVibrateSettingCallback.Subscribe([&](bool v) { vibrations.push_back(v); });

  sfx->sceneObject().GetComponent<engine::ui::Button>()->onClick.Invoke();
  vibrate->sceneObject().GetComponent<engine::ui::Button>()->onClick.Invoke();
  KodoAudioSettings::OnChangeAudioState.Unsubscribe(token);
  PlayerDatas::OnChangeVibrateSettingCallback.Unsubscribe(vibrateToken);
  EXPECT_FALSE(KodoAudioSettings::IsOn(AudioMixerGroupType::SFX));
  // Switching off effects must leave the master switch alone.
  EXPECT_TRUE(KodoAudioSettings::IsOn(AudioMixerGroupType::Master));
  EXPECT_EQ(announced, std::vector<AudioMixerGroupType>{AudioMixerGroupType::SFX});
  EXPECT_FALSE(PlayerDatas::CanVibrate());
  EXPECT_EQ(vibrations, std::vector<bool>{false});
  EXPECT_EQ(Sprite(sfx), "Sprites/UI/switch_off");

  // Changed elsewhere while the screen was closed: the next opening shows the store, not the button.
  KodoAudioSettings::SetOn(AudioMixerGroupType::SFX, true);
  PlayerDatas::SetCanVibrate(true);
  for (SettingToggle* t : {static_cast<SettingToggle*>(sfx), static_cast<SettingToggle*>(vibrate)}) {
    // Off and on again stands for closing and reopening the screen; the enable has to read the
    // store anew.
    t->sceneObject().SetActive(false);
    t->sceneObject().SetActive(true);
    EXPECT_TRUE(t->toggle->isActive);
    EXPECT_EQ(Sprite(t), "Sprites/UI/switch_on");
  }
}

TEST_F(SettingWidgetsTest, AVolumeSliderStoresWhatItStartsOnOnceAndEveryChangeAfter) {
  // Written straight to the store by key, so this causes no announcement and the count below
  // belongs to the slider alone.
  store.SetFloat(KodoAudioSettings::VolumnKey(AudioMixerGroupType::BgMusic), 0.7f);
  AudioSettingSlider* music = MakeVolume(AudioMixerGroupType::BgMusic);
  std::vector<AudioMixerGroupType> announced;
  auto token = KodoAudioSettings::OnChangeAudioVolumn.Subscribe(
      [&](AudioMixerGroupType type) { announced.push_back(type); });
  Frame();
  EXPECT_FLOAT_EQ(music->slider->value, 0.7f);
  // Starting up stores the value once. The template's 0.25 is never announced.
  EXPECT_EQ(announced.size(), 1u);
  // SetValue notifies listeners, unlike the SetValueWithoutNotify used to set up the slider, so
  // the change reaches the settings and makes the second announcement.
  music->slider->SetValue(0.2f);  // a drag
  KodoAudioSettings::OnChangeAudioVolumn.Unsubscribe(token);
  EXPECT_EQ(announced.size(), 2u);
  EXPECT_FLOAT_EQ(KodoAudioSettings::GetVolumn(AudioMixerGroupType::BgMusic), 0.2f);
  EXPECT_FLOAT_EQ(KodoAudioSettings::GetVolumn(AudioMixerGroupType::SFX), 1) << "other channels untouched";
}

TEST_F(SettingWidgetsTest, AVolumeStartsAtZeroWhenItsChannelIsOffAndClampedWhenStoredOutOfRange) {
  struct Case {
    float stored;
    bool on;
    float shown;
    bool logged;
  };
  // A channel that is off shows 0 without a complaint, although 0.6 is valid. With the channel on,
  // 3 is shown as 1, -1 as 0 and NaN as 1, each with one logged line.
  const Case cases[] = {{0.6f, false, 0, false},
                        {3, true, 1, true},
                        {-1, true, 0, true},
                        {std::numeric_limits<float>::quiet_NaN(), true, 1, true}};
  for (const Case& c : cases) {
    // Emptied for each case, so the line count below belongs to that case only.
    lines.clear();
    store.SetFloat(KodoAudioSettings::VolumnKey(AudioMixerGroupType::SFX), c.stored);
    KodoAudioSettings::SetOn(AudioMixerGroupType::SFX, c.on);
    AudioSettingSlider* sfx = MakeVolume(AudioMixerGroupType::SFX);
    Frame();
    EXPECT_FLOAT_EQ(sfx->slider->value, c.shown) << c.stored;
    if (!c.on) {
      // The 0 on the slider is only for show: had it been stored at the start, 0.6 would be lost
      // when the channel comes back on.
      KodoAudioSettings::SetOn(AudioMixerGroupType::SFX, true);
      EXPECT_FLOAT_EQ(KodoAudioSettings::GetVolumn(AudioMixerGroupType::SFX), c.stored)
          << "a channel switched back on plays at the volume it had";
    }
    ASSERT_EQ(lines.size(), c.logged ? 1u : 0u) << c.stored;
    if (c.logged) {
      // The line must name the stored key, so a reader can tell which channel holds the bad value.
      EXPECT_NE(lines[0].find("audio_volumn_SFX"), std::string::npos) << lines[0];
    }
    // Removes this case's slider before the next case stores its value, so that one slider at a
    // time works on the channel.
    engine::SceneObject::Destroy(&sfx->sceneObject());
    Frame();
  }
}

}  // namespace
