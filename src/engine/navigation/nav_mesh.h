#pragma once
// A built navigation mesh and the queries agents ask of it. Queries reuse fixed buffers: no heap
// allocation once the caller's output vectors have grown.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/vector.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

struct NavPath {
  /// Corner points from the start to the end (or to the nearest reachable point).
  std::vector<Vector3> corners;
  /// False when the destination cannot be reached and the corners stop short of it.
  bool complete = false;
};

struct NavRaycastResult {
  Vector3 point{};
  /// True when the mesh edge stopped the ray before maxDistance.
  bool hit = false;
};

/// What Detour needs per polygon to switch pieces: the piece and the flag of its area.
struct NavPolyInfo {
  int piece = 0;
  std::uint16_t areaFlag = 0;
};

/// An authored link as the mesh holds it: its ends where they meet the ground, and its user id.
struct NavLinkEnds {
  Vector3 start{};
  Vector3 end{};
  unsigned userId = 0;
};

class NavMesh {
 public:
  /// Takes ownership of an initialised mesh; `polys` is indexed like the tile's polygons; Detour's
  /// user id of each link is its index into `linkUserIds`, the ids handed back to callers.
  NavMesh(dtNavMesh* mesh, std::vector<NavPolyInfo> polys, std::vector<int> unattachedLinks,
          std::vector<unsigned> linkUserIds = {});
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  /// The nearest point of an allowed area within `maxDistance` of `position`.
  std::optional<Vector3> SamplePosition(Vector3 position, float maxDistance, int areaMask) const;
  /// False when either end is off the mesh (then `out` is empty); otherwise `out` holds the path.
  bool FindPath(Vector3 from, Vector3 to, int areaMask, NavPath& out) const;
  /// Moves along the mesh surface from `from` (which must be on the mesh) toward `direction`.
  std::optional<NavRaycastResult> Raycast(Vector3 from, Vector3 direction, float maxDistance,
                                          int areaMask) const;
  /// Disabled pieces, and their links, are left out of every query.
  void SetPieceEnabled(int piece, bool enabled);
  bool IsPieceEnabled(int piece) const;

  /// The link behind an off-mesh polygon; false for any other polygon.
  bool LinkOfPolygon(std::uint32_t polyRef, NavLinkEnds& out) const;

  int PolygonCount() const { return static_cast<int>(polys_.size()); }
  /// For the crowd, which shares the mesh (piece switches reach it too).
  dtNavMesh* detour() const { return mesh_; }
  /// Indices of the input links with an end that lies off the mesh; no path uses them.
  const std::vector<int>& UnattachedLinks() const { return unattachedLinks_; }

 private:
  static constexpr int kMaxPathPolys = 256;
  static constexpr int kMaxCorners = 256;

  const dtQueryFilter& Filter(int areaMask) const;
  bool NearestPoly(Vector3 position, Vector3 extents, std::uint32_t& ref, Vector3& point) const;

  dtNavMesh* mesh_;
  dtNavMeshQuery* query_;
  std::unique_ptr<dtQueryFilter> filter_;
  std::vector<NavPolyInfo> polys_;
  std::vector<int> disabledPieces_;
  std::vector<int> unattachedLinks_;
  std::vector<unsigned> linkUserIds_;
  // Scratch for one query at a time; queries are not thread-safe.
  mutable std::array<std::uint32_t, kMaxPathPolys> pathPolys_{};
  mutable std::array<float, kMaxCorners * 3> corners_{};
};

/// Sum of the distances between consecutive corners.
float PathLength(const std::vector<Vector3>& corners);

}  // namespace engine
