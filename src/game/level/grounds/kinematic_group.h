#pragma once
// Bodies held in place until `timeActive` seconds of game time after the group's first frame, then
// released for good to fall and collide.
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/physics/rigidbody.h"

class KinematicGroup : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Rigidbody>> kinematicBodies;
  /// Seconds of game time. [>= 0]
  float timeActive = 1;

  void OnFirstFrame() override;

  static void Reflect(engine::TypeBuilder<KinematicGroup>& t) {
    t.Field("kinematicBodies", &KinematicGroup::kinematicBodies)
        .Field("timeActive", &KinematicGroup::timeActive);
  }

 private:
  engine::Routine ReleaseLater();
};
