#pragma once
// Builds a single-tile Detour mesh with Recast from walkable triangles.
#include <memory>
#include <string>

#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_build_input.h"

namespace engine {

/// Null with `error` set to one line when the input is empty, malformed or Recast gives up.
/// At most 63 distinct (area, piece) pairs per mesh: Recast keeps them apart in its area ids.
std::unique_ptr<NavMesh> BuildNavMesh(const NavMeshBuildInput& input, std::string& error);

}  // namespace engine
