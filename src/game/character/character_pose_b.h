#pragma once
// Plays the rider's animation procedurally: on every late tick it reads the Animator's parameters
// (the smoothed "MoveSpeed", "Angle" and "Grounded", the "State", and the "Action" trigger with its
// "ActionType" and "JumpType"), consumes the triggers as a clip player does, and poses the bones from
// their rest pose (taken at creation). Sits on the skin model's root, next to CharacterAnimatorB; the
// rider sits and pedals on a bike and stands on any other vehicle the model rides.
// Bones left empty are found by name: "Body", "Body/Head", "Body/LeftHand", "Body/RightHand", and the
// optional "Body/LeftArm", "Body/RightArm" (at the shoulders: turned toward their hand and stretched
// along z to reach it) and "LeftLeg", "RightLeg" (at the hips, beside the body so they stay on the
// vehicle when the body bends). The rig that whole-rig tricks turn is the body, the legs and the
// model's vehicle parent.
#include "engine/anim/animator.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "game/character/rider_pose.h"

class CharacterModelS;

class CharacterPoseB : public engine::Component {
 public:
  RiderPoseSettings settings;
  engine::Ref<engine::Transform> body;
  engine::Ref<engine::Transform> head;
  engine::Ref<engine::Transform> leftHand;
  engine::Ref<engine::Transform> rightHand;
  engine::Ref<engine::Transform> leftArm;
  engine::Ref<engine::Transform> rightArm;
  engine::Ref<engine::Transform> leftLeg;
  engine::Ref<engine::Transform> rightLeg;
  /// Turns with the body in whole-rig tricks (the vehicle's parent); none to turn the rider alone.
  engine::Ref<engine::Transform> vehicle;

  /// A sphere about the model's root holding the rider, his vehicle in any trick, and his shadow's
  /// reach on the ground, with room for the camera's move in a frame: metres.
  static constexpr float kSeenRadius = 4;

  /// The inputs read on the last late tick, and the pose last applied (for tests and tools).
  const RiderPoseInput& input() const { return input_; }
  const RiderPose& pose() const { return pose_; }
  /// Whether the last late tick posed the rider's bones (false while no camera could see him).
  bool posed() const { return posed_; }

  void OnCreate() override;
  void OnEnable() override;
  void LateTick() override;

  static void Reflect(engine::TypeBuilder<CharacterPoseB>& t) {
    t.Field("settings", &CharacterPoseB::settings)
        .Field("body", &CharacterPoseB::body)
        .Field("head", &CharacterPoseB::head)
        .Field("leftHand", &CharacterPoseB::leftHand)
        .Field("rightHand", &CharacterPoseB::rightHand)
        .Field("leftArm", &CharacterPoseB::leftArm)
        .Field("rightArm", &CharacterPoseB::rightArm)
        .Field("leftLeg", &CharacterPoseB::leftLeg)
        .Field("rightLeg", &CharacterPoseB::rightLeg)
        .Field("vehicle", &CharacterPoseB::vehicle);
  }

 private:
  struct Rest {
    engine::Vector3 position;
    engine::Quaternion rotation;
  };
  enum Bone {
    kBody,
    kHead,
    kLeftHand,
    kRightHand,
    kLeftArm,
    kRightArm,
    kLeftLeg,
    kRightLeg,
    kVehicle,
    kBoneCount
  };

  engine::Transform* BoneAt(int bone) const;
  void ReadAnimator(engine::Animator& a, float dt);
  void Apply();
  void ApplyVehicle(const engine::Quaternion& trick);
  void Reach(int arm, int hand);

  engine::Ref<engine::Animator> animator_;
  engine::Ref<CharacterModelS> model_;
  Rest rest_[kBoneCount];
  struct Vector3Key {
    engine::Vector3 value;
    bool valid = false;
  };
  /// Where each hand stood from its arm when the arm was last turned toward it.
  Vector3Key reached_[2];
  RiderPoseInput input_;
  RiderPose pose_;
  bool posed_ = false;
  engine::Vector3 lastRoot_, lastEye_;
};
