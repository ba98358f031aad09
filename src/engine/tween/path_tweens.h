#pragma once
// A transform moving along a path through points, optionally facing where it goes. The tween starts
// at the path's first point (with SetRelative, the points are offsets from where the target stands
// when it starts) and reports each point reached through OnWaypoint: point 0 when a pass begins there,
// then every point passed, in travel order, also on the way back of a Yoyo loop.
#include <vector>

#include "engine/math/vector.h"
#include "engine/tween/path.h"
#include "engine/tween/tween.h"

namespace engine {
class Transform;
}

namespace engine::Tweens {

struct PathOptions {
  PathType type = PathType::Linear;
  /// Come back to the first point at the end.
  bool closed = false;
  /// Samples per segment for measuring curved paths.
  int resolution = 10;
  /// Above 0: the target faces the point this far ahead along the path (fraction of its length, up to 1).
  float lookAhead = 0;
  Vector3 up = Vector3::Up();
  /// Face horizontally only.
  bool levelLook = false;
};

/// World positions (and world rotation when facing).
Tween Path(Transform* transform, std::vector<Vector3> points, float duration,
           const PathOptions& options = {});
/// Positions in the parent's space (and local rotation when facing).
Tween LocalPath(Transform* transform, std::vector<Vector3> points, float duration,
                const PathOptions& options = {});

}  // namespace engine::Tweens
