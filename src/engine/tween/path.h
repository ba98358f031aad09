#pragma once
// A path through points, walked at constant speed: progress 0 is the first point, 1 the last, and
// equal steps of progress cover equal lengths. Linear paths run straight between the points;
// Catmull-Rom paths curve through every point. A closed path comes back to its first point.
#include <vector>

#include "engine/math/vector.h"

namespace engine {

enum class PathType { Linear, CatmullRom };

class TweenPath {
 public:
  TweenPath() = default;
  /// `resolution`: samples per segment used to measure curved segments (at least 1).
  TweenPath(std::vector<Vector3> points, PathType type, bool closed, int resolution = 10);

  /// At least two points.
  bool valid() const { return points_.size() >= 2; }
  float length() const { return length_; }
  /// The points walked through, the closing point included.
  const std::vector<Vector3>& points() const { return points_; }
  /// The point at `progress` (clamped to [0, 1]).
  Vector3 Evaluate(float progress) const;
  /// A straight segment as Evaluate last walked it, kept by a caller that asks frame after frame.
  struct Segment {
    int index = -1;  // -1: none yet
    bool last = false;
    float d0 = 0, d1 = 0;  // distances to its ends
    Vector3 a{}, b{};
  };
  /// Evaluate, the same to the bit, reading `segment` instead of the path's tables while the point
  /// stays on it (linear paths; curved ones are measured as usual).
  Vector3 Evaluate(float progress, Segment* segment) const;
  /// Progress at which point `index` is reached.
  float WaypointProgress(int index) const;

 private:
  Vector3 SegmentPoint(int segment, float s) const;

  std::vector<Vector3> points_;
  PathType type_ = PathType::Linear;
  bool closed_ = false;
  int resolution_ = 10;
  float length_ = 0;
  std::vector<float> pointDistance_;   // distance along the path to each point
  std::vector<float> sampleDistance_;  // curved paths: to each sample, `resolution_` per segment
};

}  // namespace engine
