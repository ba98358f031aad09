/*
 * Moves a transform through a list of points, can turn it to face along the way, and reports the
 * points it passes. Both public creators go through MakePath, which checks the arguments, builds
 * the path and hands a PathDriver to the tween manager. In the driver, Apply relies on the offset
 * stored by Capture and on the direction and starting progress stored by BeginPass. It writes the
 * position first, then the rotation, then walks the waypoints between the previous progress and
 * the new one.
 */
#include "engine/tween/path_tweens.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/detail/ports.h"
#include "engine/tween/tween_manager.h"

namespace engine::Tweens {
namespace {

using detail::QuaternionPort;
using detail::Vector3Port;

class PathDriver final : public detail::TweenDriver {
 public:
  // Reads the first and last points, so the path must not be empty; MakePath turns away lists of
  // fewer than two.
  PathDriver(Vector3Port position, QuaternionPort rotation, TweenPath path, const PathOptions& options)
      : position_(std::move(position)),
        rotation_(std::move(rotation)),
        path_(std::move(path)),
        options_(options) {
    // On a closed path the last point is the first again, so the span is zero and Incremental
    // passes stay in place.
    span_ = path_.points().back() - path_.points().front();
  }

  bool Capture(detail::CaptureFlags flags) override {
    Vector3 current;
    if (!position_.Read(&current)) return false;
    // Without `relative` the offset is zero and the points are used as given.
    offset_ = flags.relative ? current : Vector3{};
    return true;
  }

  // Waypoint tracking starts from the end the pass leaves: 1 going backward, 0 going forward. The
  // waypoint lying exactly there would fail the strict comparison in ReportWaypoints, so
  // pendingStart_ lets it through once.
  void BeginPass(bool backward, bool startReached) override {
    backward_ = backward;
    previous_ = backward ? 1.0f : 0.0f;
    pendingStart_ = !startReached;
  }

  bool Apply(float t, int increments, detail::WaypointSink& sink) override {
    const float p = std::clamp(t, 0.0f, 1.0f);
    // With a span of (10, 0, 0) and two increments, the whole path lies 20 further along x.
    const Vector3 shift = offset_ + span_ * static_cast<float>(increments);
    const Vector3 at = path_.Evaluate(p, &segment_) + shift;
    // A failed write ends the step here, so no waypoint is reported for a position that was not
    // written.
    if (!position_.Write(at)) return false;
    if (options_.lookAhead > 0 && !Face(p, at, shift)) return false;
    return ReportWaypoints(p, sink);
  }

  float Magnitude() const override { return path_.length(); }

 private:
  // Direction is taken from the current point to one `lookAhead` further along the direction of
  // travel. Both carry the same shift, so it cancels out.
  bool Face(float p, Vector3 at, Vector3 shift) {
    const float ahead = backward_ ? -options_.lookAhead : options_.lookAhead;
    Vector3 dir = path_.Evaluate(std::clamp(p + ahead, 0.0f, 1.0f)) + shift - at;
    // At the end of the path the point ahead is clamped onto the current one. With look-ahead 0.1
    // and p = 1, the direction then comes from the point at 0.9 to the one at 1, which keeps the
    // heading.
    if (dir.SqrMagnitude() < 1e-10f) dir = at - (path_.Evaluate(std::clamp(p - ahead, 0.0f, 1.0f)) + shift);
    // Flattened after the fallback, so a purely vertical stretch ends up with no direction and the
    // heading stays.
    if (options_.levelLook) dir.y = 0;
    if (dir.SqrMagnitude() < 1e-10f) return true;  // nowhere to face: keep the last heading
    return rotation_.Write(Quaternion::LookRotation(dir, options_.up));
  }

  // Reports the waypoints in (from, p], or [p, from) going back. The side already visited is left
  // out, so a step landing exactly on 0.5 reports that point and the next step does not repeat it.
  // A false answer from the sink ends the walk without failing the step.
  bool ReportWaypoints(float p, detail::WaypointSink& sink) {
    const float from = previous_;
    const bool pending = pendingStart_;
    previous_ = p;
    pendingStart_ = false;
    // Between two waypoints, as the walk below would find, without reading the path.
    if (!pending && (p >= from ? from >= quietLow_ && p < quietHigh_ : p > quietLow_ && from <= quietHigh_))
      return true;
    // With waypoints at 0, 0.5 and 1, p = 0.5 gives the range 0 to 0.5. A following step to 0.6
    // leaves it, takes the full walk and sets the range to 0.5 to 1.
    Quiet(p);
    const int count = static_cast<int>(path_.points().size());
    if (p >= from) {
      for (int i = 0; i < count; ++i) {
        const float w = path_.WaypointProgress(i);
        if ((w > from || (pending && w == from)) && w <= p && !sink.Reached(i)) return true;
      }
    } else {
      // Walked from the last index down, so that a step back over several waypoints reports them
      // in travel order.
      for (int i = count - 1; i >= 0; --i) {
        const float w = path_.WaypointProgress(i);
        if ((w < from || (pending && w == from)) && w >= p && !sink.Reached(i)) return true;
      }
    }
    return true;
  }

  /// The waypoints on either side of `p`: a step forward that stays in [low, high), or one back that
  /// stays in (low, high], reaches none.
  void Quiet(float p) {
    quietLow_ = 0;
    // No progress passes the quick test against a high end of -1, so the full walk runs until a
    // range is found.
    quietHigh_ = -1;  // none yet
    const int count = static_cast<int>(path_.points().size());
    for (int i = 0; i + 1 < count; ++i) {
      const float low = path_.WaypointProgress(i), high = path_.WaypointProgress(i + 1);
      if (low <= p && p <= high) {
        quietLow_ = low;
        quietHigh_ = high;
        return;
      }
    }
  }

  Vector3Port position_;
  QuaternionPort rotation_;
  TweenPath path_;
  TweenPath::Segment segment_;
  float quietLow_ = 0, quietHigh_ = -1;
  PathOptions options_;
  Vector3 span_{};    // first to last point: how far an Incremental pass moves on
  Vector3 offset_{};  // SetRelative: where the target stood at the start
  bool backward_ = false;
  bool pendingStart_ = true;
  float previous_ = 0;
};

Tween MakePath(Transform* t, std::vector<Vector3> points, float duration, PathOptions options, bool local,
               const char* creator) {
  if (!t) {
    Log::Error(std::string("Tweens::") + creator + ": no transform given; nothing was created");
    return Tween();
  }
  if (points.size() < 2) {
    Log::Error(std::string("Tweens::") + creator + ": a path needs at least two points, got " +
               std::to_string(points.size()) + "; nothing was created");
    return Tween();
  }
  // Written as a negated range so that NaN, which fails both comparisons, is caught too. NaN and
  // negative values become 0, and 1.5 becomes 1.
  if (!(options.lookAhead >= 0.0f && options.lookAhead <= 1.0f)) {
    Log::Error(std::string("Tweens::") + creator + ": look-ahead " + std::to_string(options.lookAhead) +
               " is outside [0, 1]; clamped");
    options.lookAhead = std::clamp(options.lookAhead >= 0.0f ? options.lookAhead : 0.0f, 0.0f, 1.0f);
  }
  TweenPath path(std::move(points), options.type, options.closed, options.resolution);
  auto driver =
      std::make_unique<PathDriver>(Vector3Port::Channel(*t, local ? detail::VectorChannel::LocalPosition
                                                                  : detail::VectorChannel::Position),
                                   QuaternionPort::Channel(*t, local ? detail::RotationChannel::LocalRotation
                                                                     : detail::RotationChannel::Rotation),
                                   std::move(path), options);
  return TweenManager::NewTweener(std::move(driver), duration, t);
}

}  // namespace

Tween Path(Transform* transform, std::vector<Vector3> points, float duration, const PathOptions& options) {
  return MakePath(transform, std::move(points), duration, options, false, "Path");
}

Tween LocalPath(Transform* transform, std::vector<Vector3> points, float duration,
                const PathOptions& options) {
  return MakePath(transform, std::move(points), duration, options, true, "LocalPath");
}

}  // namespace engine::Tweens
