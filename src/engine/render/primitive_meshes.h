#pragma once
// The built-in shapes, unit sized and centred at the origin; the object's scale sizes them.
//   Box, Ramp, Cylinder, Capsule: 1 x 1 x 1 bounds. A Ramp rises from low at -z to high at +z, bottom at
//   y = -0.5. Cylinder and Capsule stand along y with radius 0.5. Sphere: radius 0.5. Quad: 1 x 1 in
//   the x-y plane, facing -z.
#include <array>
#include <cstdint>
#include <utility>

#include "engine/assets/field_codec.h"
#include "engine/render/mesh_data.h"

namespace engine {

enum class MeshPrimitive : std::uint8_t { None, Box, Ramp, Cylinder, Sphere, Capsule, Quad };

template <>
struct EnumNames<MeshPrimitive> {
  static constexpr bool kDefined = true;
  static constexpr std::array<std::pair<MeshPrimitive, const char*>, 7> kValues{
      {{MeshPrimitive::None, "None"},
       {MeshPrimitive::Box, "Box"},
       {MeshPrimitive::Ramp, "Ramp"},
       {MeshPrimitive::Cylinder, "Cylinder"},
       {MeshPrimitive::Sphere, "Sphere"},
       {MeshPrimitive::Capsule, "Capsule"},
       {MeshPrimitive::Quad, "Quad"}}};
};

/// The shape's triangles; empty for None. Capsule: see BuildCapsule.
MeshData BuildPrimitive(MeshPrimitive primitive);

/// A capsule in 1 x 1 x 1 bounds whose caps come out round once scaled so that y is `elongation`
/// times x and z (elongation >= 1; 1 gives a sphere).
MeshData BuildCapsule(float elongation);

}  // namespace engine
