#pragma once
// The camera's two settings on sliders: field of view and drag sensitivity. The sliders show the
// stored values from the first frame on, and every change is stored (and applied) at once.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/slider.h"

class SettingGroupS : public engine::Component {
 public:
  /// Ranges are the template's; the stored values are the raw slider values.
  engine::Ref<engine::ui::Slider> fovSetting;
  engine::Ref<engine::ui::Slider> sensitiveSetting;

  void OnFirstFrame() override;

  static void Reflect(engine::TypeBuilder<SettingGroupS>& t) {
    t.Field("fovSetting", &SettingGroupS::fovSetting)
        .Field("sensitiveSetting", &SettingGroupS::sensitiveSetting);
  }
};
