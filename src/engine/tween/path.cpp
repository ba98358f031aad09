/*
 * Turns a list of points into a path that is evaluated by distance travelled, so equal steps of
 * progress cover equal lengths, approximately so on curves. The constructor measures the path once
 * into cumulative tables: one entry per point, and for Catmull-Rom also one per sample. Evaluate
 * turns progress into a distance, finds its table interval by binary search and interpolates
 * inside it. WaypointProgress reads the same point table the other way, from point to progress.
 */
#include "engine/tween/path.h"

#include <algorithm>
#include <iterator>

namespace engine {

TweenPath::TweenPath(std::vector<Vector3> points, PathType type, bool closed, int resolution)
    : points_(std::move(points)), type_(type), closed_(closed), resolution_(std::max(1, resolution)) {
  // Closing repeats the first point at the end. A list that already ends where it starts is left
  // alone, which avoids a zero-length last segment.
  if (closed_ && points_.size() >= 2 && !(points_.front() == points_.back()))
    points_.push_back(points_.front());
  if (!valid()) return;
  const int segments = static_cast<int>(points_.size()) - 1;
  pointDistance_.assign(points_.size(), 0.0f);
  if (type_ == PathType::CatmullRom) {
    // Neighbouring segments share their border sample, hence the + 1: 3 segments at resolution 10
    // need 31 entries. Entry 0 stays 0, and k starts at 1 below.
    sampleDistance_.assign(static_cast<std::size_t>(segments * resolution_ + 1), 0.0f);
    float total = 0;
    Vector3 previous = points_.front();
    for (int seg = 0; seg < segments; ++seg) {
      for (int k = 1; k <= resolution_; ++k) {
        const Vector3 p = SegmentPoint(seg, static_cast<float>(k) / static_cast<float>(resolution_));
        total += Vector3::Distance(previous, p);
        previous = p;
        sampleDistance_[static_cast<std::size_t>(seg * resolution_ + k)] = total;
      }
      pointDistance_[static_cast<std::size_t>(seg + 1)] = total;
    }
    length_ = total;
  } else {
    for (int seg = 0; seg < segments; ++seg) {
      const auto i = static_cast<std::size_t>(seg);
      pointDistance_[i + 1] = pointDistance_[i] + Vector3::Distance(points_[i], points_[i + 1]);
    }
    length_ = pointDistance_.back();
  }
}

// `segment` must have a point after it. The curve passes through p1 at s = 0 and p2 at s = 1; p0
// and p3 only shape the tangents.
Vector3 TweenPath::SegmentPoint(int segment, float s) const {
  const int last = static_cast<int>(points_.size()) - 1;
  const Vector3 p1 = points_[static_cast<std::size_t>(segment)];
  const Vector3 p2 = points_[static_cast<std::size_t>(segment + 1)];
  if (type_ == PathType::Linear) return Vector3::LerpUnclamped(p1, p2, s);
  // Neighbours wrap around a closed loop; open ends mirror their neighbour for a natural end tangent.
  Vector3 p0, p3;
  if (segment > 0) {
    p0 = points_[static_cast<std::size_t>(segment - 1)];
  } else {
    // In a closed path the last point equals the first, so the real predecessor is the one before
    // it. For the same reason p3 wraps to points_[1].
    p0 = closed_ ? points_[static_cast<std::size_t>(last - 1)] : p1 * 2.0f - p2;
  }
  if (segment + 2 <= last) {
    p3 = points_[static_cast<std::size_t>(segment + 2)];
  } else {
    p3 = closed_ ? points_[1] : p2 * 2.0f - p1;
  }
  const float s2 = s * s, s3 = s2 * s;
  return (p1 * 2.0f + (p2 - p0) * s + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * s2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * s3) *
         0.5f;
}

Vector3 TweenPath::Evaluate(float progress) const {
  if (points_.empty()) return {};
  if (!valid() || length_ <= 0) return points_.front();
  // Eases that overshoot stop at the path's ends here, even on a closed path.
  progress = std::clamp(progress, 0.0f, 1.0f);
  if (progress >= 1.0f) return points_.back();
  const float d = progress * length_;
  if (type_ == PathType::Linear) {
    // upper_bound minus one is the last point at or before d. With distances 0, 3, 10 and progress
    // 0.5, d = 5 selects segment 1 and s = 2/7. The clamp keeps a following point available if
    // rounding brings d up to the full length.
    const auto next = std::upper_bound(pointDistance_.begin(), pointDistance_.end(), d);
    const auto seg = static_cast<std::size_t>(
        std::clamp<std::ptrdiff_t>(next - pointDistance_.begin() - 1, 0, std::ssize(pointDistance_) - 2));
    const float span = pointDistance_[seg + 1] - pointDistance_[seg];
    const float s = span > 0 ? (d - pointDistance_[seg]) / span : 0.0f;
    return Vector3::LerpUnclamped(points_[seg], points_[seg + 1], s);
  }
  const auto next = std::upper_bound(sampleDistance_.begin(), sampleDistance_.end(), d);
  const auto sample = static_cast<int>(
      std::clamp<std::ptrdiff_t>(next - sampleDistance_.begin() - 1, 0, std::ssize(sampleDistance_) - 2));
  const float a = sampleDistance_[static_cast<std::size_t>(sample)];
  const float b = sampleDistance_[static_cast<std::size_t>(sample + 1)];
  const float within = b > a ? (d - a) / (b - a) : 0.0f;
  // Sample 13 at resolution 10 lies in segment 1; with within = 0.5, s = 3.5 / 10 = 0.35.
  const int segment = sample / resolution_;
  const float s = (static_cast<float>(sample % resolution_) + within) / static_cast<float>(resolution_);
  return SegmentPoint(segment, s);
}

// Gives the linear path's result without a search while d stays in the segment remembered from the
// previous call. The Segment holds copies of this path's data and is not checked against the path,
// so it must not be shared between paths; a negative index forces a new search. Curved paths leave
// it untouched.
Vector3 TweenPath::Evaluate(float progress, Segment* segment) const {
  if (type_ != PathType::Linear || !valid() || !(length_ > 0)) return Evaluate(progress);
  progress = std::clamp(progress, 0.0f, 1.0f);
  if (progress >= 1.0f) return points_.back();
  const float d = progress * length_;
  // The segment Evaluate picks: the last whose start is at or before d, the last one at the far end.
  Segment& s = *segment;
  // The last segment has no upper limit, matching the clamp in the search.
  if (s.index < 0 || !(s.d0 <= d) || !(d < s.d1 || s.last)) {
    const auto next = std::upper_bound(pointDistance_.begin(), pointDistance_.end(), d);
    const auto seg = static_cast<std::size_t>(
        std::clamp<std::ptrdiff_t>(next - pointDistance_.begin() - 1, 0, std::ssize(pointDistance_) - 2));
    s.index = static_cast<int>(seg);
    s.last = seg + 2 == pointDistance_.size();
    s.d0 = pointDistance_[seg];
    s.d1 = pointDistance_[seg + 1];
    s.a = points_[seg];
    s.b = points_[seg + 1];
  }
  const float span = s.d1 - s.d0;
  const float within = span > 0 ? (d - s.d0) / span : 0.0f;
  return Vector3::LerpUnclamped(s.a, s.b, within);
}

// Indices count the point added by closing. With distances 0, 3, 10, index 1 gives 0.3. If all
// points coincide, the waypoints are spread evenly by index, which avoids dividing by zero.
float TweenPath::WaypointProgress(int index) const {
  if (!valid() || index <= 0) return 0;
  const int last = static_cast<int>(points_.size()) - 1;
  if (index >= last) return 1;
  if (length_ <= 0) return static_cast<float>(index) / static_cast<float>(last);
  return pointDistance_[static_cast<std::size_t>(index)] / length_;
}

}  // namespace engine
