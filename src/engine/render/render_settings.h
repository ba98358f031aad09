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

/// The current runtime's settings (a new runtime starts from the defaults). With no runtime they read
/// as the defaults and what is written to them is dropped at the next read.
class RenderSettings {
 public:
  static bool& fog() { return Values().fog; }
  static Color& fogColor() { return Values().fogColor; }
  static float& fogStart() { return Values().fogStart; }
  static float& fogEnd() { return Values().fogEnd; }
  static Color& ambientColor() { return Values().ambientColor; }
  static Color& skyTopColor() { return Values().skyTopColor; }
  static Color& skyHorizonColor() { return Values().skyHorizonColor; }
  static Color& skyBottomColor() { return Values().skyBottomColor; }
  static AssetRef<Material>& skyMaterial() { return Values().skyMaterial; }
  static float& shadowDistance() { return Values().shadowDistance; }
  static float& shadowStrength() { return Values().shadowStrength; }

  static RenderSettingsValues& Values();
  static void Reset() { Values() = RenderSettingsValues{}; }
};

}  // namespace engine
