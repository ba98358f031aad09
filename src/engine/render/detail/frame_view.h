#pragma once
// What every pass of one frame shares: the eye, its matrices, and the scene's light and fog.
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/render/bounds.h"
#include "engine/render/detail/gl_api.h"
#include "engine/render/matrix4.h"

namespace engine {

struct FrameView {
  int width = 1, height = 1;
  Vector3 eye;
  Quaternion rotation;
  Matrix4 view, projection, viewProjection;
  Frustum frustum{Matrix4::Identity()};
  /// Layers drawn: bit i for layer i.
  unsigned layerMask = ~0u;

  bool Draws(int layer) const { return ((layerMask >> (layer & 31)) & 1u) != 0; }
};

struct SceneLighting {
  /// Towards the sun (unit), and its colour times intensity (black without a sun).
  Vector3 toLight{0, 1, 0};
  Color lightColor = Color::Black();
  Color ambient;
  bool fog = false;
  Color fogColor;
  float fogStart = 0, fogEnd = 1;
  /// World to shadow-map texture space; strength 0 means no shadows this frame.
  Matrix4 shadowMatrix;
  float shadowStrength = 0;
  float shadowTexel = 0;
  GLuint shadowTexture = 0;
};

}  // namespace engine
