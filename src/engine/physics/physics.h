#pragma once
// Queries and settings of the current runtime's physics world. Casts skip trigger volumes and
// colliders whose layer bit is not in `layerMask`; they report the nearest hit only.
#include <cstdint>

#include "engine/math/vector.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Physics {
 public:
  static constexpr std::uint32_t kAllLayers = ~0u;

  static Vector3 gravity();
  static void SetGravity(Vector3 g);
  /// Whether colliders of layers `a` and `b` (0..31) pass through each other.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);

  /// `direction` need not be unit length; `maxDistance` in metres (infinity allowed).
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                      RaycastHit& hit);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      std::uint32_t layerMask = kAllLayers) {
    return Raycast(origin, direction, maxDistance, layerMask, hit);
  }
  /// A sphere of `radius` swept from `origin`.
  static bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                         std::uint32_t layerMask, RaycastHit& hit);
  /// A capsule whose cap centres are `point1` and `point2`, swept along `direction`.
  static bool CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, float maxDistance,
                          std::uint32_t layerMask, RaycastHit& hit);

 private:
  static constexpr float kInfinity = 1e30f;
};

}  // namespace engine
