#pragma once
// Beside an off-mesh link: the extra height a bot's jump over this link gets.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"

namespace NPBot {

class OffMeshLinkExtension : public engine::Component {
 public:
  /// Metres added to the jump arc.
  float BonusForce = 0;

  static void Reflect(engine::TypeBuilder<OffMeshLinkExtension>& t) {
    t.Field("BonusForce", &OffMeshLinkExtension::BonusForce);
  }
};

}  // namespace NPBot
