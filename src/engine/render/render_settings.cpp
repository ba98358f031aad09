#include "engine/render/render_settings.h"

#include "engine/core/runtime.h"

namespace engine {

RenderSettingsValues& RenderSettings::Values() {
  if (Runtime* r = Runtime::Current()) return r->renderSettings();
  // Main thread only, as the rest of the scene is.
  static RenderSettingsValues noRuntime;
  noRuntime = RenderSettingsValues{};
  return noRuntime;
}

}  // namespace engine
