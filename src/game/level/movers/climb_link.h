#pragma once
// Marks a climbable link for the route tools: how it is climbed and the point climbed to.
#include <array>
#include <utility>

#include "engine/assets/field_codec.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

enum class ClimbLinkType { Normal = 0, Lader = 1 };

template <>
struct engine::EnumNames<ClimbLinkType> {
  static constexpr bool kDefined = true;
  static constexpr std::array<std::pair<ClimbLinkType, const char*>, 2> kValues{
      {{ClimbLinkType::Normal, "Normal"}, {ClimbLinkType::Lader, "Lader"}}};
};

class ClimbLink : public engine::Component {
 public:
  ClimbLinkType ClimbType = ClimbLinkType::Normal;
  engine::Ref<engine::Transform> ClimbPoint;

  static void Reflect(engine::TypeBuilder<ClimbLink>& t) {
    t.Field("ClimbType", &ClimbLink::ClimbType).Field("ClimbPoint", &ClimbLink::ClimbPoint);
  }
};
