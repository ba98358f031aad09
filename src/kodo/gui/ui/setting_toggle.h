#pragma once
// On/off settings shown by a ToggleButton on the same object: each enable shows the stored state,
// each click stores the new one. AudioToggle switches a sound channel, VibrateToggler the haptics.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "kodo/audio/audio_ultilities.h"
#include "kodo/gui/ui/toggle_button.h"

namespace KodoExtension::GUI {

class SettingToggle : public engine::Component {
 public:
  /// The ToggleButton on the same object, found when created.
  engine::Ref<ToggleButton> toggle;

  /// The stored state.
  virtual bool StartState() const = 0;
  /// Stores the new state.
  virtual void OnToggle(bool value) = 0;

  void OnCreate() override;
  void OnEnable() override;

  static void Reflect(engine::TypeBuilder<SettingToggle>&) {}
};

class AudioToggle : public SettingToggle {
 public:
  Audio::AudioMixerGroupType mixerType = Audio::AudioMixerGroupType::Master;

  bool StartState() const override;
  void OnToggle(bool value) override;

  static void Reflect(engine::TypeBuilder<AudioToggle>& t) {
    t.Base<SettingToggle>().Field("mixerType", &AudioToggle::mixerType);
  }
};

class VibrateToggler : public SettingToggle {
 public:
  bool StartState() const override;
  void OnToggle(bool value) override;

  static void Reflect(engine::TypeBuilder<VibrateToggler>& t) { t.Base<SettingToggle>(); }
};

}  // namespace KodoExtension::GUI
