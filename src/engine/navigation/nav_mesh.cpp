/*
 * Answers nearest-point, path and ray queries on a Detour mesh, and switches pieces of it on and
 * off. Each query first loads the caller's area mask into the one shared filter, then snaps its
 * positions to polygons, and only then runs the Detour search. Disabling a piece clears the flags
 * of its polygons, so no area mask can match them. Because the filter and the result buffers are
 * members, queries on one mesh can't overlap.
 */
#include "engine/navigation/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <type_traits>

namespace engine {
namespace {

// The scratch buffer of polygon references is passed straight to Detour, so a Detour build with
// 64-bit references must fail here.
static_assert(std::is_same_v<dtPolyRef, std::uint32_t>);
// Size of the search's node pool; a search that runs out of nodes returns only a partial path.
constexpr int kSearchNodes = 2048;
// How far off the surface a path end may lie: feet above the ground, a point just past an edge.
constexpr Vector3 kEndExtents{1.0f, 2.0f, 1.0f};

// Detour takes positions as three consecutive floats; these views rely on the member order of
// Vector3.
const float* F(const Vector3& v) { return &v.x; }
float* F(Vector3& v) { return &v.x; }

}  // namespace

NavMesh::NavMesh(dtNavMesh* mesh, std::vector<NavPolyInfo> polys, std::vector<int> unattachedLinks,
                 std::vector<unsigned> linkUserIds)
    : mesh_(mesh),
      query_(dtAllocNavMeshQuery()),
      filter_(std::make_unique<dtQueryFilter>()),
      polys_(std::move(polys)),
      unattachedLinks_(std::move(unattachedLinks)),
      linkUserIds_(std::move(linkUserIds)) {
  query_->init(mesh_, kSearchNodes);
}

NavMesh::~NavMesh() {
  // The query holds a pointer to the mesh, so it goes first.
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

// Must run before NearestPoly(), which reads the shared filter and would otherwise use the mask of
// the previous query. Only the low 16 bits count, since Detour's polygon flags are that wide: -1
// becomes 0xffff and admits every polygon with a nonzero flag.
const dtQueryFilter& NavMesh::Filter(int areaMask) const {
  filter_->setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu));
  filter_->setExcludeFlags(0);
  return *filter_;
}

bool NavMesh::NearestPoly(Vector3 position, Vector3 extents, std::uint32_t& ref, Vector3& point) const {
  ref = 0;
  const dtStatus st = query_->findNearestPoly(F(position), F(extents), filter_.get(), &ref, F(point));
  // Detour reports success even when the box holds no matching polygon, leaving the reference at
  // 0, so both are tested.
  return dtStatusSucceed(st) && ref != 0;
}

std::optional<Vector3> NavMesh::SamplePosition(Vector3 position, float maxDistance, int areaMask) const {
  // Written as a negation so that NaN is refused along with negative distances.
  if (!(maxDistance >= 0)) return std::nullopt;
  Filter(areaMask);
  std::uint32_t ref = 0;
  Vector3 point{};
  if (!NearestPoly(position, {maxDistance, maxDistance, maxDistance}, ref, point)) return std::nullopt;
  // The search is a box; the promise is a sphere.
  if (Vector3::SqrDistance(point, position) > maxDistance * maxDistance) return std::nullopt;
  return point;
}

bool NavMesh::FindPath(Vector3 from, Vector3 to, int areaMask, NavPath& out) const {
  out.corners.clear();
  out.complete = false;
  Filter(areaMask);
  std::uint32_t startRef = 0, endRef = 0;
  Vector3 start{}, end{};
  if (!NearestPoly(from, kEndExtents, startRef, start) || !NearestPoly(to, kEndExtents, endRef, end)) {
    return false;
  }
  int npolys = 0;
  const dtStatus st = query_->findPath(startRef, endRef, F(start), F(end), filter_.get(), pathPolys_.data(),
                                       &npolys, kMaxPathPolys);
  if (dtStatusFailed(st) || npolys == 0) return false;
  // A path longer than the buffer is cut short: not a way to the goal.
  out.complete = pathPolys_[npolys - 1] == endRef && !dtStatusDetail(st, DT_PARTIAL_RESULT) &&
                 !dtStatusDetail(st, DT_BUFFER_TOO_SMALL);
  // When the goal can't be reached, Detour's corridor ends at the polygon it found closest to it.
  if (pathPolys_[npolys - 1] != endRef) {
    // Stop at the nearest point the path reaches, not at the unreachable goal.
    Vector3 closest{};
    if (dtStatusSucceed(query_->closestPointOnPoly(pathPolys_[npolys - 1], F(end), F(closest), nullptr))) {
      end = closest;
    }
  }
  // The corridor is only a chain of polygons; this step pulls it tight into corner points, stored
  // as packed x, y, z triples.
  int ncorners = 0;
  const dtStatus corners = query_->findStraightPath(
      F(start), F(end), pathPolys_.data(), npolys, corners_.data(), nullptr, nullptr, &ncorners, kMaxCorners);
  if (dtStatusFailed(corners)) {
    out.complete = false;
    return false;
  }
  // More corners than the buffer holds: those that fit are still returned, but they stop short of
  // the end.
  if (dtStatusDetail(corners, DT_BUFFER_TOO_SMALL)) out.complete = false;
  for (int i = 0; i < ncorners; ++i)
    out.corners.push_back({corners_[i * 3], corners_[i * 3 + 1], corners_[i * 3 + 2]});
  return true;
}

std::optional<NavRaycastResult> NavMesh::Raycast(Vector3 from, Vector3 direction, float maxDistance,
                                                 int areaMask) const {
  Filter(areaMask);
  std::uint32_t ref = 0;
  Vector3 start{};
  if (!NearestPoly(from, kEndExtents, ref, start)) return std::nullopt;
  const float len = direction.Magnitude();
  // A direction too short to normalise becomes zero, so the ray ends where it starts.
  const Vector3 dir = len > 1e-6f ? direction / len : Vector3::Zero();
  const Vector3 target = start + dir * std::max(maxDistance, 0.0f);
  float t = 0;
  Vector3 normal{};
  int npolys = 0;
  if (dtStatusFailed(query_->raycast(ref, F(start), F(target), filter_.get(), &t, F(normal),
                                     pathPolys_.data(), &npolys, kMaxPathPolys))) {
    return std::nullopt;
  }
  NavRaycastResult result;
  // Detour sets t to FLT_MAX when the ray reaches its target unobstructed; otherwise t is a
  // fraction of the way. On an 8 m ray, t = 0.25 puts the hit 2 m along.
  result.hit = t <= 1.0f;
  result.point = result.hit ? start + (target - start) * t : target;
  // The cast is flat; lift the point onto the last polygon it crossed.
  float height = 0;
  if (npolys > 0 &&
      dtStatusSucceed(query_->getPolyHeight(pathPolys_[npolys - 1], F(result.point), &height))) {
    result.point.y = height;
  }
  return result;
}

void NavMesh::SetPieceEnabled(int piece, bool enabled) {
  const auto it = std::find(disabledPieces_.begin(), disabledPieces_.end(), piece);
  if (enabled && it != disabledPieces_.end()) disabledPieces_.erase(it);
  if (!enabled && it == disabledPieces_.end()) disabledPieces_.push_back(piece);
  // The const reference selects Detour's public getTile(); the non-const overload is private.
  const dtNavMesh& cmesh = *mesh_;
  // The mesh is treated as a single tile, so a polygon's reference is the tile's base combined
  // with its index in polys_.
  const dtPolyRef base = mesh_->getPolyRefBase(cmesh.getTile(0));
  for (size_t i = 0; i < polys_.size(); ++i) {
    if (polys_[i].piece != piece) continue;
    // Zero flags fail every include mask; enabling restores the area flag kept in polys_.
    mesh_->setPolyFlags(base | static_cast<dtPolyRef>(i), enabled ? polys_[i].areaFlag : 0);
  }
}

bool NavMesh::LinkOfPolygon(std::uint32_t polyRef, NavLinkEnds& out) const {
  const dtOffMeshConnection* con = mesh_->getOffMeshConnectionByRef(polyRef);
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (!con || dtStatusFailed(mesh_->getTileAndPolyByRef(polyRef, &tile, &poly))) return false;
  // The polygon's vertices are the ends as Detour snapped them onto the ground.
  const float* a = &tile->verts[poly->verts[0] * 3];
  const float* b = &tile->verts[poly->verts[1] * 3];
  out.start = {a[0], a[1], a[2]};
  out.end = {b[0], b[1], b[2]};
  // Detour's id is an index into linkUserIds_; with no entry there, the id itself is handed back.
  out.userId = con->userId < linkUserIds_.size() ? linkUserIds_[con->userId] : con->userId;
  return true;
}

// Only disabled pieces are recorded, so a piece number the mesh doesn't have reads as enabled.
bool NavMesh::IsPieceEnabled(int piece) const {
  return std::find(disabledPieces_.begin(), disabledPieces_.end(), piece) == disabledPieces_.end();
}

float PathLength(const std::vector<Vector3>& corners) {
  float total = 0;
  // Starting at 1 makes an empty or single-corner path 0 long.
  for (size_t i = 1; i < corners.size(); ++i) total += Vector3::Distance(corners[i - 1], corners[i]);
  return total;
}

}  // namespace engine
