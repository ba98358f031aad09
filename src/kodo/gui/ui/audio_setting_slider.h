#pragma once
// A sound channel's volume on a 0..1 slider: every change is stored at once (and heard at once).
// It shows the stored volume when it starts; a channel that is off reads, and so stores, 0.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/slider.h"
#include "kodo/audio/audio_ultilities.h"

namespace KodoExtension::GUI {

class AudioSettingSlider : public engine::Component {
 public:
  Audio::AudioMixerGroupType mixerType = Audio::AudioMixerGroupType::Master;
  engine::Ref<engine::ui::Slider> slider;

  void OnFirstFrame() override;

  static void Reflect(engine::TypeBuilder<AudioSettingSlider>& t) {
    t.Field("mixerType", &AudioSettingSlider::mixerType).Field("slider", &AudioSettingSlider::slider);
  }

 private:
  void OnValueChanged(float value);
};

}  // namespace KodoExtension::GUI
