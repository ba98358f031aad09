#include "kodo/gui/ui/audio_setting_slider.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "kodo/audio/kodo_audio_settings.h"

namespace KodoExtension::GUI {

void AudioSettingSlider::OnFirstFrame() {
  engine::ui::Slider* s = slider.Get();
  if (!s) {
    engine::Log::Error(std::string("AudioSettingSlider on \"") + sceneObject().name() +
                       "\": slider is not set; the " + Audio::AudioUltilities::TypeName(mixerType) +
                       " volume cannot be changed here");
    return;
  }
  // Wired first, so the stored value goes through the same path as a drag: stored and announced.
  s->onValueChanged.Subscribe(this, &AudioSettingSlider::OnValueChanged);
  // A channel that is off reads 0; storing that would lose the volume it comes back on at.
  if (Audio::KodoAudioSettings::IsOn(mixerType)) {
    s->SetValue(Audio::KodoAudioSettings::GetVolumn(mixerType));
  } else {
    s->SetValueWithoutNotify(0);
  }
}

void AudioSettingSlider::OnValueChanged(float value) {
  Audio::KodoAudioSettings::SetVolumn(mixerType, value);
}

}  // namespace KodoExtension::GUI
