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
  s->SetValue(Audio::KodoAudioSettings::GetVolumn(mixerType));
}

void AudioSettingSlider::OnValueChanged(float value) {
  Audio::KodoAudioSettings::SetVolumn(mixerType, value);
}

}  // namespace KodoExtension::GUI
