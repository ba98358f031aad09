#pragma once
// The outcome of the latest cast made through CastExtension; the next cast overwrites it.
#include "engine/physics/raycast_hit.h"

namespace KodoExtension {

struct CastResultData {
  /// Meaningful only while IsHit; its collider is valid until the end of the frame.
  engine::RaycastHit Hit;
  bool IsHit = false;
};

}  // namespace KodoExtension
