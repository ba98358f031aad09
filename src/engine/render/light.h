#pragma once
// A directional light shining along its object's forward (+Z). The current runtime's first enabled one
// is the sun, the only light the renderer uses.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/math/color.h"

namespace engine {

class Light : public Component {
 public:
  Color color = Color::White();
  /// Multiplies color. [>= 0]
  float intensity = 1;
  /// Casts the sun's shadow map.
  bool shadows = false;

  /// The first enabled light (in enable order), or nullptr.
  static Light* sun() {
    const Runtime* runtime = Runtime::Current();
    if (!runtime) return nullptr;
    const std::vector<Light*>& enabled = runtime->enabledComponents().lights;
    return enabled.empty() ? nullptr : enabled.front();
  }

  void OnEnable() override {
    if (Runtime* runtime = Runtime::Current()) listed_.Join(runtime->enabledComponents().lights, this);
  }
  void OnDisable() override { listed_.Leave(this); }

  static void Reflect(TypeBuilder<Light>& t) {
    t.Field("color", &Light::color).Field("intensity", &Light::intensity).Field("shadows", &Light::shadows);
  }

 private:
  detail::ListEntry<Light> listed_;
};

}  // namespace engine
