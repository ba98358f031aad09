/*
 * Runs one camera tick: pick the live virtual camera, update it, blend, write the result out. The
 * pose on screen is kept in output_, and a switch copies it to from_, so a switch in the middle of
 * a blend starts from the mixed pose.
 */
#include "engine/camera/camera_brain.h"

#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/ease.h"

namespace engine {

void CameraBrain::OnEnable() {
  live_ = nullptr;
  blending_ = false;
  hasOutput_ = false;
}

void CameraBrain::LateTick() {
  VirtualCamera* live = VirtualCamera::HighestPriority();
  // With no virtual camera enabled, the last written pose stays and a running blend stands still.
  if (!live) return;
  const float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
  if (live != live_.Get()) {
    blending_ = hasOutput_ && defaultBlendTime > 0;
    from_ = output_;
    blendElapsed_ = 0;
    live_ = live;
    live->ResetDamping();
  } else if (blending_) {
    blendElapsed_ += dt;
  }
  live->UpdateState(dt);

  output_ = live->state();
  if (blending_) {
    // The switch tick adds no time, so t starts at 0; 0.1 s into a 0.4 s blend it is 0.25.
    const float t = blendElapsed_ / defaultBlendTime;
    if (t >= 1) {
      blending_ = false;
    } else {
      output_ = CameraState::Lerp(from_, output_, EaseEvaluate(Ease::InOutSine, t));
    }
  }
  hasOutput_ = true;

  transform().SetPositionAndRotation(output_.position, output_.rotation);
  if (Camera* camera = GetComponent<Camera>()) {
    camera->fieldOfView = output_.fieldOfView;
  } else if (!reportedNoCamera_) {
    reportedNoCamera_ = true;
    Log::Error("CameraBrain on \"" + name() +
               "\": no Camera on its object, so the field of view goes nowhere");
  }
}

}  // namespace engine
