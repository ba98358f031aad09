#pragma once
// The camera pivot: follows a point on the player and turns by drags on the camera panel. While the
// player steers without dragging for `timeToRefocus` seconds (game time), it swings back behind the
// player. The virtual cameras follow and look at this object.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

class CameraRotatorS : public engine::Component {
 public:
  /// Pitch limits, degrees.
  static constexpr float minXAngle = -88;
  static constexpr float maxXAngle = 88;
  /// Pitch of the pivot behind the player, degrees.
  static constexpr float kRefocusPitch = 18;
  /// Drags whose squared length in pixels is at most this still turn but do not hold off the refocus.
  static constexpr float kSignificantDragSqr = 0.1f;
  /// Pivot heights above followPoint, metres.
  static constexpr float kThirdPersonHeight = 1.5f;
  static constexpr float kFirstPersonHeight = 3;

  // Authored.
  /// Degrees per pixel: the sensitivity setting (0..1) picks in [base - range, base + range].
  float baseRotateStrength = 0.2f;
  float rotateStrengthRange = 0.1f;
  /// Interpolation rates, per second.
  float rotateSpeed = 12;
  bool refocus = true;
  /// Seconds after the last drag.
  float timeToRefocus = 2;
  float refocusSpeed = 2;
  /// Whose yaw says what lies behind the player.
  engine::Ref<engine::Transform> followRoot;
  /// The point the pivot stands on (plus `height`) every late tick.
  engine::Ref<engine::Transform> followPoint;
  /// Metres above followPoint; ToggleView sets it.
  float height = kThirdPersonHeight;

  /// Set by the player every frame: true while there is steering input.
  bool NeedRefocus = false;

  // State.
  /// Euler degrees, z always 0, pitch kept in [minXAngle, maxXAngle] by drags.
  engine::Vector3 targetAngle;
  float rotateStrength = 0.2f;
  /// Game time of the last drag that counts.
  double lastTimeUpdateRotation = 0;

  engine::Quaternion targetRotation() const { return engine::Quaternion::Euler(targetAngle); }

  /// Cuts to the next camera following this pivot and snaps it behind followRoot.
  void Refocus();
  /// A drag of the camera panel, pixels.
  void UpdateInput(engine::Vector2 delta);
  /// `percent` 0..1: the sensitivity setting.
  void UpdateRotateStrength(float percent);
  void ToggleView(bool isThirdPerson);

  void OnFirstFrame() override;
  void FrameTick() override;
  void LateTick() override;

  static void Reflect(engine::TypeBuilder<CameraRotatorS>& t) {
    t.Field("baseRotateStrength", &CameraRotatorS::baseRotateStrength)
        .Field("rotateStrengthRange", &CameraRotatorS::rotateStrengthRange)
        .Field("rotateSpeed", &CameraRotatorS::rotateSpeed)
        .Field("refocus", &CameraRotatorS::refocus)
        .Field("timeToRefocus", &CameraRotatorS::timeToRefocus)
        .Field("refocusSpeed", &CameraRotatorS::refocusSpeed)
        .Field("followRoot", &CameraRotatorS::followRoot)
        .Field("followPoint", &CameraRotatorS::followPoint)
        .Field("height", &CameraRotatorS::height);
  }

 private:
  /// (refocus pitch, followRoot's yaw, 0).
  engine::Vector3 BehindAngles();
  engine::Vector3 PivotPosition() const;

  bool reportedNoRoot_ = false;
};
