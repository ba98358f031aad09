/*
 * Turns walkable triangles, links and box obstacles into a one-tile Detour mesh in a single call.
 * The input is checked first, so bad numbers come back as one line of text before any grid is
 * allocated. Recast then rasterises the triangles, cuts the boxes, shrinks the surface by the
 * agent radius and makes polygons. Meanwhile its area ids stand for (area, piece) pairs;
 * afterwards they are split back into Detour areas and flags plus a list of pieces. Links join
 * when the tile is packed, and those that did not attach at both ends are listed in the result.
 */
#include "engine/navigation/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Recast frees what it allocates only through its own functions.
struct RecastScratch {
  // An allocation can return null, so BuildNavMesh tests all five before using one. The struct
  // owns raw pointers: keep it a single local and do not copy it.
  rcHeightfield* heightfield = rcAllocHeightfield();
  rcCompactHeightfield* compact = rcAllocCompactHeightfield();
  rcContourSet* contours = rcAllocContourSet();
  rcPolyMesh* polyMesh = rcAllocPolyMesh();
  rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
  // Runs on each return once the scratch exists, which is why the failure branches in BuildNavMesh
  // need no cleanup of their own for Recast data.
  ~RecastScratch() {
    rcFreeHeightField(heightfield);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polyMesh);
    rcFreePolyMeshDetail(detail);
  }
};

void Fail(std::string& error, std::string text) { error = "navigation mesh: " + std::move(text); }

// %g keeps messages short: 0.2 prints as "0.2", where std::to_string would give "0.200000".
std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Recast takes these as cell counts in small integer fields; far outside these ranges it overflows.
bool CheckSettings(const NavBuildSettings& s, std::string& error) {
  struct Limit {
    const char* name;
    float value, lo, hi;
    bool loOpen;
  };
  // loOpen excludes the lower bound itself: an agent height or slope of 0 is refused, while a
  // radius or climb of 0 is accepted.
  const Limit limits[] = {
      {"cellSize", s.cellSize, 0.01f, 10, false},
      {"cellHeight", s.cellHeight, 0.01f, 10, false},
      {"agentRadius", s.agentRadius, 0, 50, false},
      {"agentHeight", s.agentHeight, 0, 100, true},
      {"agentMaxClimb", s.agentMaxClimb, 0, 100, false},
      {"agentMaxSlopeDegrees", s.agentMaxSlopeDegrees, 0, 89.9f, true},
      {"maxEdgeLength", s.maxEdgeLength, 0, 1000, false},
      {"maxSimplificationError", s.maxSimplificationError, 0, 100, false},
      {"detailSampleDistance", s.detailSampleDistance, 0, 100, false},
      {"detailSampleMaxError", s.detailSampleMaxError, 0, 100, false},
      {"minRegionArea", static_cast<float>(s.minRegionArea), 0, 1e6f, false},
      {"mergeRegionArea", static_cast<float>(s.mergeRegionArea), 0, 1e6f, false},
  };
  for (const Limit& l : limits) {
    const bool aboveLo = l.loOpen ? l.value > l.lo : l.value >= l.lo;
    // Written as a negated "inside" test so that NaN, which fails every comparison, is refused as
    // well.
    if (!(aboveLo && l.value <= l.hi)) {
      Fail(error, std::string("build settings out of range: ") + l.name + " = " + Number(l.value) +
                      " is not in " + (l.loOpen ? "(" : "[") + Number(l.lo) + ", " + Number(l.hi) + "]");
      return false;
    }
  }
  // Compact spans keep heights in a byte, and erosion doubles the radius in one.
  const float height = std::ceil(s.agentHeight / s.cellHeight),
              climb = std::floor(s.agentMaxClimb / s.cellHeight),
              radius = std::ceil(s.agentRadius / s.cellSize);
  // Height and radius round up and climb rounds down, so the agent never gets less room or a
  // higher step than asked. The defaults give 1.8 / 0.1 = 18, 0.4 / 0.1 = 4 and 0.4 / 0.2 = 2
  // cells. Values inside the table's ranges can still fail here: a height of 100 with cells of
  // 0.01 is about 10000 cells.
  if (height > 255 || climb > 255 || radius > 127) {
    Fail(error, "build settings out of range: the agent is " + Number(height) + " cells high, climbs " +
                    Number(climb) + " and is " + Number(radius) +
                    " wide (at most 255, 255 and 127): raise the cell sizes");
    return false;
  }
  return true;
}

bool CheckInput(const NavMeshBuildInput& in, std::string& error) {
  if (in.vertices.empty() || in.triangles.empty()) {
    Fail(error, "no walkable triangles");
    return false;
  }
  const int n = static_cast<int>(in.vertices.size());
  for (int i = 0; i < n; ++i) {
    if (!Finite(in.vertices[i])) {
      Fail(error, "vertex " + std::to_string(i) + " is not a finite number");
      return false;
    }
  }
  for (size_t i = 0; i < in.triangles.size(); ++i) {
    const NavTriangle& t = in.triangles[i];
    if (t.a < 0 || t.a >= n || t.b < 0 || t.b >= n || t.c < 0 || t.c >= n) {
      Fail(error, "triangle " + std::to_string(i) + " indexes a vertex outside 0.." + std::to_string(n - 1));
      return false;
    }
    // Areas become one bit of a 16-bit flag field later on, so 15 (1 << 15) is the highest that
    // fits.
    if (t.area >= kNavMaxAreas) {
      Fail(error, "triangle " + std::to_string(i) + " has area " + std::to_string(t.area) + " (at most " +
                      std::to_string(kNavMaxAreas - 1) + ")");
      return false;
    }
  }
  for (size_t i = 0; i < in.links.size(); ++i) {
    const NavOffMeshLink& l = in.links[i];
    if (!Finite(l.start) || !Finite(l.end) || !std::isfinite(l.radius) || l.radius <= 0) {
      Fail(error, "link " + std::to_string(i) + " has a non-finite end or a radius that is not positive");
      return false;
    }
    if (l.area >= kNavMaxAreas) {
      Fail(error, "link " + std::to_string(i) + " has area " + std::to_string(l.area));
      return false;
    }
  }
  for (size_t i = 0; i < in.obstacles.size(); ++i) {
    const NavBoxObstacle& o = in.obstacles[i];
    const Quaternion& q = o.rotation;
    if (!Finite(o.center) || !Finite(o.halfExtents) || !std::isfinite(q.x) || !std::isfinite(q.y) ||
        !std::isfinite(q.z) || !std::isfinite(q.w) || !(o.halfExtents.x >= 0) || !(o.halfExtents.y >= 0) ||
        !(o.halfExtents.z >= 0)) {
      Fail(error, "obstacle " + std::to_string(i) + " has a non-finite placement or a negative size");
      return false;
    }
    // Marking a box turns its bounds into int cell numbers. At the smallest cell size of 0.01, 1e6
    // m is about 1e8 cells, which an int still holds.
    constexpr float kFar = 1e6f;
    if (std::abs(o.center.x) > kFar || std::abs(o.center.y) > kFar || std::abs(o.center.z) > kFar ||
        o.halfExtents.x > kFar || o.halfExtents.y > kFar || o.halfExtents.z > kFar) {
      Fail(error, "obstacle " + std::to_string(i) + " lies or reaches farther than 1e6 m");
      return false;
    }
  }
  return CheckSettings(in.settings, error);
}

// Detour gives a link polygon edge 0 where it meets the ground at its start and edge 1 at its end;
// an end with no ground under it gets no link at all.
bool LinkedAtBothEnds(const dtMeshTile& tile, int poly) {
  // Needs a tile that is already loaded, because Detour fills these link lists while it adds the
  // tile to the mesh.
  bool start = false, end = false;
  for (unsigned k = tile.polys[poly].firstLink; k != DT_NULL_LINK; k = tile.links[k].next) {
    start = start || tile.links[k].edge == 0;
    end = end || tile.links[k].edge == 1;
  }
  return start && end;
}

// What a Recast area id stands for during the build: id k means pairs[k - 1], as id 0 is
// RC_NULL_AREA.
struct AreaPiece {
  std::uint8_t area;
  int piece;
};

// The box's footprint is the convex hull of its corners seen from above (monotone chain).
void CarveBox(rcContext& ctx, const NavBoxObstacle& o, float climb, rcCompactHeightfield& chf) {
  Vector3 corners[8];
  float ymin = o.center.y, ymax = o.center.y;
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the signs: i = 5 (binary 101) is the corner at +x, -y, +z.
    const Vector3 local{(i & 1) ? o.halfExtents.x : -o.halfExtents.x,
                        (i & 2) ? o.halfExtents.y : -o.halfExtents.y,
                        (i & 4) ? o.halfExtents.z : -o.halfExtents.z};
    corners[i] = o.center + o.rotation.Normalized() * local;
    // The height range comes from the turned corners, so a tilted box is cut as an upright prism
    // over its whole footprint.
    ymin = std::min(ymin, corners[i].y);
    ymax = std::max(ymax, corners[i].y);
  }
  // The chain needs its points ordered by x, then z. Height is ignored, so the top and bottom
  // corners of an upright box become duplicates.
  std::sort(corners, corners + 8, [](Vector3 a, Vector3 b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
  // Positive for a left turn in the x-z plane, zero for duplicate or collinear points. The loops
  // below drop points at <= 0, so neither kind stays as a hull corner.
  auto turn = [](Vector3 o0, Vector3 a, Vector3 b) {
    return (a.x - o0.x) * (b.z - o0.z) - (a.z - o0.z) * (b.x - o0.x);
  };
  // At most 8 points are pushed going forward and 7 coming back, so 16 slots are enough.
  Vector3 hull[16];
  int n = 0;
  for (int i = 0; i < 8; ++i) {
    while (n >= 2 && turn(hull[n - 2], hull[n - 1], corners[i]) <= 0) --n;
    hull[n++] = corners[i];
  }
  // Starts at 6 because corner 7 already ends the first half, and lower keeps that half from being
  // popped. An unrotated box with a real footprint leaves 5 points here, the first one twice, so 4
  // after the decrement.
  for (int i = 6, lower = n + 1; i >= 0; --i) {
    while (n >= lower && turn(hull[n - 2], hull[n - 1], corners[i]) <= 0) --n;
    hull[n++] = corners[i];
  }
  --n;                // the first point closes the loop
  if (n < 3) return;  // no footprint
  float polygon[16 * 3];
  for (int i = 0; i < n; ++i) {
    polygon[i * 3] = hull[i].x;
    polygon[i * 3 + 1] = ymin;
    polygon[i * 3 + 2] = hull[i].z;
  }
  rcMarkConvexPolyArea(&ctx, polygon, n, ymin - climb, ymax, RC_NULL_AREA, chf);
}

}  // namespace

// On success error is left untouched. On failure nothing allocated here outlives the call.
std::unique_ptr<NavMesh> BuildNavMesh(const NavMeshBuildInput& in, std::string& error) {
  if (!CheckInput(in, error)) return nullptr;
  const NavBuildSettings& s = in.settings;

  // Recast keeps areas apart while it merges polygons, so each (area, piece) pair gets its own id and
  // no polygon straddles two pieces.
  std::vector<AreaPiece> pairs;
  // Triangles start as unwalkable. rcMarkWalkableTriangles changes only those within the slope
  // limit, and the loop below then replaces that mark with a pair id.
  std::vector<unsigned char> triAreas(in.triangles.size(), RC_NULL_AREA);
  std::vector<int> indices;
  indices.reserve(in.triangles.size() * 3);
  for (const NavTriangle& t : in.triangles) indices.insert(indices.end(), {t.a, t.b, t.c});
  // Recast reads the vertices as one flat float array, which holds only while Vector3 is three
  // floats without padding, as asserted below.
  const float* verts = &in.vertices[0].x;
  static_assert(sizeof(Vector3) == 3 * sizeof(float));
  const int nverts = static_cast<int>(in.vertices.size());
  const int ntris = static_cast<int>(in.triangles.size());

  rcContext ctx(false);
  rcMarkWalkableTriangles(&ctx, s.agentMaxSlopeDegrees, verts, nverts, indices.data(), ntris,
                          triAreas.data());
  // Ids are given in order of first use: pairs (0,0), (0,1), (0,0) become 1, 2, 1. Triangles too
  // steep to walk on are skipped and use up no id.
  for (int i = 0; i < ntris; ++i) {
    if (triAreas[i] == RC_NULL_AREA) continue;
    const NavTriangle& t = in.triangles[i];
    size_t id = 0;
    while (id < pairs.size() && (pairs[id].area != t.area || pairs[id].piece != t.piece)) ++id;
    if (id == pairs.size()) {
      // RC_WALKABLE_AREA is 63, the largest id Recast can store. Ids 1 to 63 are all usable, and
      // the 64th pair fails.
      if (pairs.size() == RC_WALKABLE_AREA) {
        Fail(error, "more than 63 distinct (area, piece) pairs");
        return nullptr;
      }
      pairs.push_back({t.area, t.piece});
    }
    triAreas[i] = static_cast<unsigned char>(id + 1);
  }
  if (pairs.empty()) {
    Fail(error, "no triangle faces up within the walkable slope (wind them so cross(b-a, c-a) points up)");
    return nullptr;
  }

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlopeDegrees;
  // These three must round exactly as CheckSettings does, or the cell limits it checked would not
  // cover the values used here.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
  cfg.maxSimplificationError = s.maxSimplificationError;
  cfg.minRegionArea = s.minRegionArea;
  cfg.mergeRegionArea = s.mergeRegionArea;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  // Recast 1.5.1 reads past its buffers when detail sampling is off (0): sample at least every 0.9 cells.
  cfg.detailSampleDist = s.cellSize * std::max(s.detailSampleDistance, 0.9f);
  cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
  // The bounds take in every vertex, even one no triangle uses, so a single stray point enlarges
  // the grid.
  rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
  // A grid this large means a stray vertex far away; Recast would try to allocate it anyway. Measured
  // before Recast turns the extent into ints.
  constexpr double kMaxCells = 4096.0 * 4096.0;
  // Same rounding as rcCalcGridSize, but in double: 100 m at 0.2 is 500 cells, while a strip 0.08
  // m wide rounds to 0 and is refused. The limit is on the product, so a long narrow course of
  // 40000 x 400 cells still passes.
  const double cellsX = std::floor((static_cast<double>(cfg.bmax[0]) - cfg.bmin[0]) / cfg.cs + 0.5);
  const double cellsZ = std::floor((static_cast<double>(cfg.bmax[2]) - cfg.bmin[2]) / cfg.cs + 0.5);
  if (cellsX <= 0 || cellsZ <= 0 || cellsX * cellsZ > kMaxCells) {
    Fail(error, "grid of " + Number(static_cast<float>(cellsX)) + " x " + Number(static_cast<float>(cellsZ)) +
                    " cells is empty or too large (check the vertices and the cell size)");
    return nullptr;
  }
  // Span heights are 13-bit cell counts: anything higher is cut off.
  const double cellsY = (static_cast<double>(cfg.bmax[1]) - cfg.bmin[1]) / cfg.ch;
  // With the default cell height of 0.1 the limit of 8191 cells is about 819 m.
  if (cellsY > RC_SPAN_MAX_HEIGHT) {
    Fail(error, "the triangles span " + Number(cfg.bmax[1] - cfg.bmin[1]) + " m in height, more than " +
                    std::to_string(RC_SPAN_MAX_HEIGHT) + " cells of " + Number(cfg.ch) + " m");
    return nullptr;
  }
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  RecastScratch r;
  if (!r.heightfield || !r.compact || !r.contours || !r.polyMesh || !r.detail) {
    Fail(error, "out of memory");
    return nullptr;
  }
  if (!rcCreateHeightfield(&ctx, *r.heightfield, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) ||
      !rcRasterizeTriangles(&ctx, verts, nverts, indices.data(), triAreas.data(), ntris, *r.heightfield,
                            cfg.walkableClimb)) {
    Fail(error, "rasterising the triangles failed");
    return nullptr;
  }
  // The order matters. The first filter adds walkable spans, such as a kerb within climb height of
  // the ground beside it; the next two only take away ledges and places without headroom, so
  // nothing they removed comes back.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.heightfield);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.heightfield);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.heightfield);
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.heightfield, *r.compact)) {
    Fail(error, "Recast could not build the polygons");
    return nullptr;
  }
  // Carved cells count as border for the erosion that follows, so it must not run before this
  // loop.
  for (const NavBoxObstacle& o : in.obstacles) CarveBox(ctx, o, s.agentMaxClimb, *r.compact);
  // Monotone regions, not watershed: a third less time on a world-long course, and its long thin
  // polygons cost nothing on a road.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.compact) ||
      !rcBuildRegionsMonotone(&ctx, *r.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
      !rcBuildContours(&ctx, *r.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.contours) ||
      !rcBuildPolyMesh(&ctx, *r.contours, cfg.maxVertsPerPoly, *r.polyMesh) ||
      !rcBuildPolyMeshDetail(&ctx, *r.polyMesh, *r.compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                             *r.detail)) {
    Fail(error, "Recast could not build the polygons");
    return nullptr;
  }
  // Recast's surface lies one cell height above the spans' tops (its polygon and detail vertices
  // alike); without this agents walk a cell above the ground.
  for (int i = 0; i < r.detail->nverts; ++i) r.detail->verts[i * 3 + 1] -= cfg.ch;
  rcPolyMesh& pm = *r.polyMesh;
  // A strip 0.6 m wide ends here with the default radius of 0.4, which is taken off both sides.
  if (pm.npolys == 0) {
    Fail(error, "no walkable surface is left once the agent radius is taken off the edges");
    return nullptr;
  }
  // Vertex indices are 16 bits wide and 0xffff marks an empty slot, so at most 65534 vertices
  // pass.
  if (pm.nverts >= 0xffff) {
    Fail(error, "too many polygon vertices for one tile");
    return nullptr;
  }

  // The piece must be read before areas[i] is overwritten, as the pair id is the only trace of it.
  // If id 2 stands for area 3 and piece 7, the polygon gets piece 7, area 3 and flags 1 << 3 = 8.
  std::vector<int> groundPieces(pm.npolys);
  for (int i = 0; i < pm.npolys; ++i) {
    const AreaPiece& p = pairs[pm.areas[i] - 1];
    groundPieces[i] = p.piece;
    pm.areas[i] = p.area;
    pm.flags[i] = static_cast<unsigned short>(1u << p.area);
  }

  const int nlinks = static_cast<int>(in.links.size());
  // Parallel arrays with one entry per link, six floats each for the two ends. params keeps raw
  // pointers into them, so they must live until dtCreateNavMeshData returns.
  std::vector<float> linkVerts(nlinks * 6), linkRadii(nlinks);
  std::vector<unsigned short> linkFlags(nlinks);
  std::vector<unsigned char> linkAreas(nlinks), linkDirs(nlinks);
  std::vector<unsigned> linkIds(nlinks);
  for (int i = 0; i < nlinks; ++i) {
    const NavOffMeshLink& l = in.links[i];
    const float v[6] = {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z};
    std::copy(v, v + 6, linkVerts.begin() + i * 6);
    linkRadii[i] = l.radius;
    // The same bit per area as on the ground polygons, so one area mask filters both.
    linkFlags[i] = static_cast<unsigned short>(1u << l.area);
    linkAreas[i] = l.area;
    linkDirs[i] = l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0;
    // Our index, so the piece of each link polygon can be found after Detour has dropped any.
    linkIds[i] = static_cast<unsigned>(i);
  }

  // Zeroed, so the tile coordinates stay 0 and, without links, the link pointers stay null with a
  // count of 0.
  dtNavMeshCreateParams params{};
  params.verts = pm.verts;
  params.vertCount = pm.nverts;
  params.polys = pm.polys;
  params.polyAreas = pm.areas;
  params.polyFlags = pm.flags;
  params.polyCount = pm.npolys;
  params.nvp = pm.nvp;
  params.detailMeshes = r.detail->meshes;
  params.detailVerts = r.detail->verts;
  params.detailVertsCount = r.detail->nverts;
  params.detailTris = r.detail->tris;
  params.detailTriCount = r.detail->ntris;
  if (nlinks > 0) {
    params.offMeshConVerts = linkVerts.data();
    params.offMeshConRad = linkRadii.data();
    params.offMeshConFlags = linkFlags.data();
    params.offMeshConAreas = linkAreas.data();
    params.offMeshConDir = linkDirs.data();
    params.offMeshConUserID = linkIds.data();
    params.offMeshConCount = nlinks;
  }
  // In metres here, unlike the cell counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pm.bmin);
  rcVcopy(params.bmax, pm.bmax);
  // Detour places polygon vertices as whole cells above bmin, so lowering the bounds by one cell
  // lowers them too. This matches the shift already made to the detail vertices; changing only one
  // of the two would pull the surfaces apart.
  params.bmin[1] -= cfg.ch;
  params.bmax[1] -= cfg.ch;
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  // Detour copies the arrays into its own block, so the scratch and link vectors may go
  // afterwards.
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    Fail(error, "Detour could not pack the polygons");
    return nullptr;
  }
  dtNavMesh* mesh = dtAllocNavMesh();
  // DT_TILE_FREE_DATA hands data to the mesh only once init succeeds. After a failure it still
  // belongs to this function and is freed here.
  if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    dtFreeNavMesh(mesh);
    Fail(error, "Detour could not load the mesh");
    return nullptr;
  }

  // The const reference selects the public getTile; the non-const overload is private to
  // dtNavMesh.
  const dtNavMesh& cmesh = *mesh;
  const dtMeshTile* tile = cmesh.getTile(0);
  // polyCount covers the ground polygons, which come first in the order of pm, and then one
  // polygon for each link Detour kept.
  std::vector<NavPolyInfo> polys(tile->header->polyCount);
  for (int i = 0; i < pm.npolys; ++i) polys[i] = {groundPieces[i], pm.flags[i]};
  std::vector<bool> attached(nlinks, false);
  // userId is our index into in.links. If Detour drops link 1 of three, the loop sees 0 and 2, and
  // attached[1] stays false.
  for (int i = 0; i < tile->header->offMeshConCount; ++i) {
    const dtOffMeshConnection& con = tile->offMeshCons[i];
    polys[con.poly] = {in.links[con.userId].piece, linkFlags[con.userId]};
    attached[con.userId] = LinkedAtBothEnds(*tile, con.poly);
  }
  // Holds indices into in.links, not the callers' user ids.
  std::vector<int> unattached;
  for (int i = 0; i < nlinks; ++i) {
    if (!attached[i]) unattached.push_back(i);
  }
  // The tile stores our indices as user ids, so this table leads from them back to the callers'
  // values.
  std::vector<unsigned> userIds(nlinks);
  for (int i = 0; i < nlinks; ++i) userIds[i] = in.links[i].userId;
  return std::make_unique<NavMesh>(mesh, std::move(polys), std::move(unattached), std::move(userIds));
}

}  // namespace engine
