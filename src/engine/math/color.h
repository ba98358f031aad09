/*
 * A plain four-float colour value with named constants, exact comparison and a channel-by-channel
 * blend. Nothing here clamps, so a channel can leave its nominal range; a default-constructed
 * colour is opaque black, whereas Clear() has zero alpha.
 */
#pragma once

namespace engine {

/// Linear RGBA colour, each channel nominally in [0, 1].
struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 235.0f / 255.0f, 4.0f / 255.0f, 1}; }
  static constexpr Color Magenta() { return {1, 0, 1, 1}; }

  // Alpha blends like the other channels, and t outside [0, 1] extrapolates: from 0 to 1 at t =
  // 1.5 gives 1.5.
  static constexpr Color LerpUnclamped(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  constexpr bool operator==(const Color&) const = default;
};

}  // namespace engine
