/*
 * Connects a ToggleButton to a stored setting. Creation subscribes to the button's event, each
 * enable pushes the stored state into the button, and each click reaches the subclass's OnToggle,
 * which stores the new value.
 */
#include "kodo/gui/ui/setting_toggle.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "kodo/audio/kodo_audio_settings.h"
#include "kodo/settings/player_datas.h"

namespace KodoExtension::GUI {

void SettingToggle::OnCreate() {
  ToggleButton* own = sceneObject().GetComponent<ToggleButton>();
  toggle = own;
  if (!own) {
    engine::Log::Error("SettingToggle on \"" + sceneObject().name() +
                       "\": no ToggleButton on the same object; the setting cannot be changed here");
    return;
  }
  own->OnToggle.Subscribe(this, &SettingToggle::OnToggle);
}

// SetUp raises no event, so showing the stored state does not write it back through OnToggle.
void SettingToggle::OnEnable() {
  // Each opening shows what is stored, whatever changed it meanwhile.
  if (ToggleButton* t = toggle.Get()) t->SetUp(StartState());
}

bool AudioToggle::StartState() const { return Audio::KodoAudioSettings::IsOn(mixerType); }
void AudioToggle::OnToggle(bool value) { Audio::KodoAudioSettings::SetOn(mixerType, value); }

bool VibrateToggler::StartState() const { return PlayerDatas::CanVibrate(); }
void VibrateToggler::OnToggle(bool value) { PlayerDatas::SetCanVibrate(value); }

}  // namespace KodoExtension::GUI
