#pragma once
// Hides a bone and everything under it by keeping its scale at zero, after the animation has posed it.
#include "engine/core/component.h"
#include "engine/core/transform.h"

class OverrideBone : public engine::Component {
 public:
  void OnFirstFrame() override { Hide(); }
  void LateTick() override { Hide(); }

 private:
  void Hide() { transform().SetLocalScale(engine::Vector3::Zero()); }
};
