#pragma once
// A directional light shining along its object's forward (+Z). The first enabled one is the sun,
// the only light the renderer uses.
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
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
  static Light* sun() { return enabled_.empty() ? nullptr : enabled_.front(); }

  void OnEnable() override { enabled_.push_back(this); }
  void OnDisable() override { std::erase(enabled_, this); }

  static void Reflect(TypeBuilder<Light>& t) {
    t.Field("color", &Light::color).Field("intensity", &Light::intensity).Field("shadows", &Light::shadows);
  }

 private:
  static inline std::vector<Light*> enabled_;
};

}  // namespace engine
