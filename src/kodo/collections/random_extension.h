#pragma once
// Random answers from engine::Random.
namespace KodoExtension {

class RandomExtension {
 public:
  /// True when a uniform draw in [0, 1] is below `ratio` clamped to [0, 1]: never for 0, always for 1
  /// except when the draw is exactly 1.
  static bool Bool(float ratio);
};

}  // namespace KodoExtension
