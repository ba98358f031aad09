#pragma once
// Which shape an object's MeshRenderer draws: a built-in primitive or a mesh file.
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/render/primitive_meshes.h"

namespace engine {

class MeshFilter : public Component {
 public:
  MeshPrimitive primitive = MeshPrimitive::Box;
  /// Resource path of a "Mesh" data asset; when set it wins over `primitive`.
  std::string mesh;

  static void Reflect(TypeBuilder<MeshFilter>& t) {
    t.Field("primitive", &MeshFilter::primitive).Field("mesh", &MeshFilter::mesh);
  }
};

}  // namespace engine
