/*
 * Connects the two camera sliders to the stored settings. On the first frame each slider takes its
 * stored value and only then gets a listener that writes later changes back through the data
 * manager. The sliders are handled apart, so one that is missing is logged and the other still
 * works.
 */
#include "game/gui/setting_group_s.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/datas/data_manager_s.h"

void SettingGroupS::OnFirstFrame() {
  engine::ui::Slider* fov = fovSetting.Get();
  engine::ui::Slider* sensitive = sensitiveSetting.Get();
  if (!fov || !sensitive)
    engine::Log::Error("SettingGroupS on \"" + sceneObject().name() +
                       "\": " + (!fov ? "fovSetting" : "sensitiveSetting") + " is not set");
  // The stored values first, without a listener, so opening the screen stores nothing.
  if (fov) fov->SetValueWithoutNotify(DataManagerS::FOVSeting());
  if (sensitive) sensitive->SetValueWithoutNotify(DataManagerS::SensitiveSeting());
  // The lambda captures nothing; `this` is passed only as the subscription's owner.
  if (fov)
    fov->onValueChanged.Subscribe(static_cast<const engine::Object*>(this),
                                  [](float v) { DataManagerS::SetFOVSeting(v); });
  if (sensitive)
    sensitive->onValueChanged.Subscribe(static_cast<const engine::Object*>(this),
                                        [](float v) { DataManagerS::SetSensitiveSeting(v); });
}
