#include "engine/navigation/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Recast frees what it allocates only through its own functions.
struct RecastScratch {
  rcHeightfield* heightfield = rcAllocHeightfield();
  rcCompactHeightfield* compact = rcAllocCompactHeightfield();
  rcContourSet* contours = rcAllocContourSet();
  rcPolyMesh* polyMesh = rcAllocPolyMesh();
  rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
  ~RecastScratch() {
    rcFreeHeightField(heightfield);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polyMesh);
    rcFreePolyMeshDetail(detail);
  }
};

void Fail(std::string& error, std::string text) { error = "navigation mesh: " + std::move(text); }

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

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
  const NavBuildSettings& s = in.settings;
  if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentRadius >= 0) || !(s.agentHeight > 0) ||
      !(s.agentMaxClimb >= 0) || !(s.agentMaxSlopeDegrees > 0 && s.agentMaxSlopeDegrees < 90)) {
    Fail(error, "build settings out of range (cell sizes and agent height must be positive, slope 0..90)");
    return false;
  }
  return true;
}

// Detour gives a link polygon edge 0 where it meets the ground at its start and edge 1 at its end;
// an end with no ground under it gets no link at all.
bool LinkedAtBothEnds(const dtMeshTile& tile, int poly) {
  bool start = false, end = false;
  for (unsigned k = tile.polys[poly].firstLink; k != DT_NULL_LINK; k = tile.links[k].next) {
    start = start || tile.links[k].edge == 0;
    end = end || tile.links[k].edge == 1;
  }
  return start && end;
}

struct AreaPiece {
  std::uint8_t area;
  int piece;
};

}  // namespace

std::unique_ptr<NavMesh> BuildNavMesh(const NavMeshBuildInput& in, std::string& error) {
  if (!CheckInput(in, error)) return nullptr;
  const NavBuildSettings& s = in.settings;

  // Recast keeps areas apart while it merges polygons, so each (area, piece) pair gets its own id and
  // no polygon straddles two pieces.
  std::vector<AreaPiece> pairs;
  std::vector<unsigned char> triAreas(in.triangles.size(), RC_NULL_AREA);
  std::vector<int> indices;
  indices.reserve(in.triangles.size() * 3);
  for (const NavTriangle& t : in.triangles) indices.insert(indices.end(), {t.a, t.b, t.c});
  const float* verts = &in.vertices[0].x;
  static_assert(sizeof(Vector3) == 3 * sizeof(float));
  const int nverts = static_cast<int>(in.vertices.size());
  const int ntris = static_cast<int>(in.triangles.size());

  rcContext ctx(false);
  rcMarkWalkableTriangles(&ctx, s.agentMaxSlopeDegrees, verts, nverts, indices.data(), ntris,
                          triAreas.data());
  for (int i = 0; i < ntris; ++i) {
    if (triAreas[i] == RC_NULL_AREA) continue;
    const NavTriangle& t = in.triangles[i];
    size_t id = 0;
    while (id < pairs.size() && (pairs[id].area != t.area || pairs[id].piece != t.piece)) ++id;
    if (id == pairs.size()) {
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
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
  cfg.maxSimplificationError = s.maxSimplificationError;
  cfg.minRegionArea = s.minRegionArea;
  cfg.mergeRegionArea = s.mergeRegionArea;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : s.cellSize * s.detailSampleDistance;
  cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
  rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // A grid this large means a stray vertex far away; Recast would try to allocate it anyway.
  constexpr long long kMaxCells = 4096LL * 4096LL;
  if (cfg.width <= 0 || cfg.height <= 0 || static_cast<long long>(cfg.width) * cfg.height > kMaxCells) {
    Fail(error, "grid of " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                    " cells is empty or too large (check the vertices and the cell size)");
    return nullptr;
  }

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
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.heightfield);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.heightfield);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.heightfield);
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.heightfield, *r.compact) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.compact) || !rcBuildDistanceField(&ctx, *r.compact) ||
      !rcBuildRegions(&ctx, *r.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
      !rcBuildContours(&ctx, *r.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.contours) ||
      !rcBuildPolyMesh(&ctx, *r.contours, cfg.maxVertsPerPoly, *r.polyMesh) ||
      !rcBuildPolyMeshDetail(&ctx, *r.polyMesh, *r.compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                             *r.detail)) {
    Fail(error, "Recast could not build the polygons");
    return nullptr;
  }
  rcPolyMesh& pm = *r.polyMesh;
  if (pm.npolys == 0) {
    Fail(error, "no walkable surface is left once the agent radius is taken off the edges");
    return nullptr;
  }
  if (pm.nverts >= 0xffff) {
    Fail(error, "too many polygon vertices for one tile");
    return nullptr;
  }

  std::vector<int> groundPieces(pm.npolys);
  for (int i = 0; i < pm.npolys; ++i) {
    const AreaPiece& p = pairs[pm.areas[i] - 1];
    groundPieces[i] = p.piece;
    pm.areas[i] = p.area;
    pm.flags[i] = static_cast<unsigned short>(1u << p.area);
  }

  const int nlinks = static_cast<int>(in.links.size());
  std::vector<float> linkVerts(nlinks * 6), linkRadii(nlinks);
  std::vector<unsigned short> linkFlags(nlinks);
  std::vector<unsigned char> linkAreas(nlinks), linkDirs(nlinks);
  std::vector<unsigned> linkIds(nlinks);
  for (int i = 0; i < nlinks; ++i) {
    const NavOffMeshLink& l = in.links[i];
    const float v[6] = {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z};
    std::copy(v, v + 6, linkVerts.begin() + i * 6);
    linkRadii[i] = l.radius;
    linkFlags[i] = static_cast<unsigned short>(1u << l.area);
    linkAreas[i] = l.area;
    linkDirs[i] = l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0;
    // Our index, so the piece of each link polygon can be found after Detour has dropped any.
    linkIds[i] = static_cast<unsigned>(i);
  }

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
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pm.bmin);
  rcVcopy(params.bmax, pm.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    Fail(error, "Detour could not pack the polygons");
    return nullptr;
  }
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    dtFreeNavMesh(mesh);
    Fail(error, "Detour could not load the mesh");
    return nullptr;
  }

  const dtNavMesh& cmesh = *mesh;
  const dtMeshTile* tile = cmesh.getTile(0);
  std::vector<NavPolyInfo> polys(tile->header->polyCount);
  for (int i = 0; i < pm.npolys; ++i) polys[i] = {groundPieces[i], pm.flags[i]};
  std::vector<bool> attached(nlinks, false);
  for (int i = 0; i < tile->header->offMeshConCount; ++i) {
    const dtOffMeshConnection& con = tile->offMeshCons[i];
    polys[con.poly] = {in.links[con.userId].piece, linkFlags[con.userId]};
    attached[con.userId] = LinkedAtBothEnds(*tile, con.poly);
  }
  std::vector<int> unattached;
  for (int i = 0; i < nlinks; ++i) {
    if (!attached[i]) unattached.push_back(i);
  }
  return std::make_unique<NavMesh>(mesh, std::move(polys), std::move(unattached));
}

}  // namespace engine
