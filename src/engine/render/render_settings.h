#pragma once
// Scene-wide looks: sky gradient, ambient light, linear fog and the sun's shadow range. Set by the
// theme in code; Reset returns to the defaults.
#include "engine/assets/asset_ref.h"
#include "engine/math/color.h"
#include "engine/render/material.h"

namespace engine {

struct RenderSettingsValues {
  bool fog = false;
  Color fogColor{0.72f, 0.78f, 0.86f, 1};
  /// Metres from the eye where fog starts and where it is complete. [0 <= start < end]
  float fogStart = 40;
  float fogEnd = 300;
  /// Light every lit surface gets, brighter from above than from below.
  Color ambientColor{0.42f, 0.45f, 0.52f, 1};
  /// The sky drawn behind everything: straight up, at the horizon and straight down.
  Color skyTopColor{0.25f, 0.48f, 0.85f, 1};
  Color skyHorizonColor{0.78f, 0.86f, 0.95f, 1};
  Color skyBottomColor{0.36f, 0.38f, 0.42f, 1};
  /// A texture wrapped around the sky instead of the gradient (its colour multiplies it); empty for none.
  AssetRef<Material> skyMaterial;
  /// Metres around the camera's view that the sun's shadow map covers. [> 0]
  float shadowDistance = 40;
  /// How dark shadowed light gets: 0 none, 1 only ambient left. [0, 1]
  float shadowStrength = 0.8f;
};

namespace detail {
inline RenderSettingsValues& RenderSettingsState() {
  static RenderSettingsValues values;
  return values;
}
}  // namespace detail

class RenderSettings {
 public:
  static inline bool& fog = detail::RenderSettingsState().fog;
  static inline Color& fogColor = detail::RenderSettingsState().fogColor;
  static inline float& fogStart = detail::RenderSettingsState().fogStart;
  static inline float& fogEnd = detail::RenderSettingsState().fogEnd;
  static inline Color& ambientColor = detail::RenderSettingsState().ambientColor;
  static inline Color& skyTopColor = detail::RenderSettingsState().skyTopColor;
  static inline Color& skyHorizonColor = detail::RenderSettingsState().skyHorizonColor;
  static inline Color& skyBottomColor = detail::RenderSettingsState().skyBottomColor;
  static inline AssetRef<Material>& skyMaterial = detail::RenderSettingsState().skyMaterial;
  static inline float& shadowDistance = detail::RenderSettingsState().shadowDistance;
  static inline float& shadowStrength = detail::RenderSettingsState().shadowStrength;

  static void Reset() { detail::RenderSettingsState() = RenderSettingsValues{}; }
};

}  // namespace engine
