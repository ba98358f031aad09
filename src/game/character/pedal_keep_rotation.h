#pragma once
// Keeps a pedal on its crank end (`follow`) while its own rotation stays level: copies the position only.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

class PedalKeepRotation : public engine::Component {
 public:
  engine::Ref<engine::Transform> follow;

  void FrameTick() override;

  static void Reflect(engine::TypeBuilder<PedalKeepRotation>& t) {
    t.Field("follow", &PedalKeepRotation::follow);
  }
};
