#pragma once
// Drives the camera on its own object from the virtual cameras. Each late tick it makes the enabled
// virtual camera with the highest priority live (the most recently enabled wins a tie), updates it and
// writes its pose and field of view to this object's transform and Camera. When the live camera
// changes it blends from what was on screen to the new one over `defaultBlendTime` seconds, eased in
// and out; the first live camera, or a blend time of 0, cuts.
//
// It reads the followed objects as they stand in its late tick, so anything that moves them in a late
// tick must come before the brain's object in the scene.
#include "engine/assets/type_registry.h"
#include "engine/camera/camera_state.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class VirtualCamera;

class CameraBrain : public Component {
 public:
  /// Seconds. [>= 0]
  float defaultBlendTime = 0.4f;
  /// Blend and damp on real time, so that pauses and slow motion do not stretch them.
  bool ignoreTimeScale = false;

  /// The virtual camera made live by the last late tick, or nullptr.
  VirtualCamera* ActiveVirtualCamera() const { return live_.Get(); }
  bool IsBlending() const { return blending_; }
  /// The pose written by the last late tick.
  const CameraState& output() const { return output_; }

  void OnEnable() override;
  void LateTick() override;

  static void Reflect(TypeBuilder<CameraBrain>& t) {
    t.Field("defaultBlendTime", &CameraBrain::defaultBlendTime)
        .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
  }

 private:
  Ref<VirtualCamera> live_;
  CameraState from_;
  CameraState output_;
  float blendElapsed_ = 0;
  bool blending_ = false;
  bool hasOutput_ = false;
  bool reportedNoCamera_ = false;
};

}  // namespace engine
