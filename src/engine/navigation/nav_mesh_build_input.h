#pragma once
// What a navigation mesh is built from: walkable triangles tagged with an area and a piece, the agent's
// size, and the authored links over gaps.
#include <cstdint>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

/// Areas 0 … kNavMaxAreas - 1; an area mask has bit i set when area i is allowed.
inline constexpr int kNavMaxAreas = 16;
/// Area 0 is the plain walkable ground (area mask 1).
inline constexpr std::uint8_t kNavWalkableArea = 0;
inline constexpr int kNavAllAreas = -1;

struct NavBuildSettings {
  float cellSize = 0.2f;
  float cellHeight = 0.1f;
  float agentRadius = 0.4f;
  float agentHeight = 1.8f;
  /// Highest step an agent walks up without a link.
  float agentMaxClimb = 0.4f;
  float agentMaxSlopeDegrees = 45.0f;
  /// Smaller islands than this (in cells) are dropped; stray ledges would trap agents.
  int minRegionArea = 8;
  int mergeRegionArea = 20;
  float maxEdgeLength = 12.0f;
  float maxSimplificationError = 1.3f;
  /// Spacing of the height samples of the detail mesh, in cells; below 0.9 counts as 0.9.
  float detailSampleDistance = 6.0f;
  float detailSampleMaxError = 1.0f;
};

struct NavTriangle {
  /// Indices into NavMeshBuildInput::vertices.
  int a = 0, b = 0, c = 0;
  std::uint8_t area = kNavWalkableArea;
  /// Pieces are switched on and off as a whole (a stage segment, a door).
  int piece = 0;
};

struct NavOffMeshLink {
  Vector3 start{};
  Vector3 end{};
  float radius = 0.5f;
  bool bidirectional = false;
  std::uint8_t area = kNavWalkableArea;
  int piece = 0;
  /// Handed back to the caller when an agent reaches the link.
  unsigned userId = 0;
};

/// An oriented box cut out of the walkable surface. Cut before the agent radius is taken off the
/// edges, so agents keep their radius clear of it; ground up to agentMaxClimb below its bottom goes
/// too (an agent standing there would be inside it).
struct NavBoxObstacle {
  Vector3 center{};
  Vector3 halfExtents{0.5f, 0.5f, 0.5f};
  Quaternion rotation{};
};

struct NavMeshBuildInput {
  std::vector<Vector3> vertices;
  std::vector<NavTriangle> triangles;
  std::vector<NavOffMeshLink> links;
  std::vector<NavBoxObstacle> obstacles;
  NavBuildSettings settings;
};

}  // namespace engine
