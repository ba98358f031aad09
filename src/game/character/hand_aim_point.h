#pragma once
// A hand target that sits on a point of the vehicle (a grip): every frame it takes the point's world
// position and rotation.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

class HandAimPoint : public engine::Component {
 public:
  engine::Ref<engine::Transform> FollowPoint;
  /// Its own transform, taken on the first frame.
  engine::Ref<engine::Transform> main_transform;

  void OnFirstFrame() override { main_transform = &transform(); }
  void FrameTick() override {
    const engine::Transform* point = FollowPoint.Get();
    engine::Transform* self = main_transform.Get();
    if (point && self) self->SetPositionAndRotation(point->position(), point->rotation());
  }

  static void Reflect(engine::TypeBuilder<HandAimPoint>& t) {
    t.Field("FollowPoint", &HandAimPoint::FollowPoint);
  }
};
