#include "game/character/character_pose_b.h"

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "game/character/bike_model_s.h"
#include "game/character/character_animator_b.h"
#include "game/character/character_model_s.h"

namespace mathf = engine::mathf;

namespace {

// Exponential approach, steady whatever the frame rate.
float Follow(float current, float target, float rate, float dt) {
  return mathf::Lerp(current, target, dt * rate);
}

void Advance(RiderAction& action, const RiderPoseSettings& s, float dt) {
  if (!action.active()) return;
  action.elapsed += dt;
  if (action.elapsed >= RiderActionDuration(action, s)) action.elapsed = -1;
}

}  // namespace

engine::Transform* CharacterPoseB::BoneAt(int bone) const {
  switch (bone) {
    case kBody:
      return body.Get();
    case kHead:
      return head.Get();
    case kLeftHand:
      return leftHand.Get();
    case kRightHand:
      return rightHand.Get();
    case kLeftArm:
      return leftArm.Get();
    case kRightArm:
      return rightArm.Get();
    case kLeftLeg:
      return leftLeg.Get();
    case kRightLeg:
      return rightLeg.Get();
    case kVehicle:
      return vehicle.Get();
    default:
      return nullptr;
  }
}

void CharacterPoseB::OnCreate() {
  animator_ = GetComponent<engine::Animator>();
  model_ = GetComponent<CharacterModelS>();
  const std::string where = "CharacterPoseB on " + sceneObject().name();
  if (!animator_) engine::Log::Error(where + ": no Animator on its object, so the rider keeps his rest pose");

  engine::Transform& root = transform();
  auto find = [&](engine::Ref<engine::Transform>& bone, const char* path, bool required) {
    if (!bone) bone = root.Find(path);
    if (!bone && required) engine::Log::Error(where + ": no bone \"" + std::string(path) + "\" to pose");
  };
  find(body, "Body", true);
  find(head, "Body/Head", true);
  find(leftHand, "Body/LeftHand", true);
  find(rightHand, "Body/RightHand", true);
  find(leftArm, "Body/LeftArm", false);
  find(rightArm, "Body/RightArm", false);
  find(leftLeg, "LeftLeg", false);
  find(rightLeg, "RightLeg", false);
  if (!vehicle) {
    const CharacterModelS* model = model_.Get();
    if (model && model->vehicleParent) {
      vehicle = model->vehicleParent;
    } else {
      vehicle = root.Find("VehicleParent");
    }
  }
  // Turning the model's own root would move the whole rider, not the rig under it.
  if (vehicle.Get() == &root) vehicle = nullptr;

  for (int i = 0; i < kBoneCount; ++i) {
    if (const engine::Transform* bone = BoneAt(i)) rest_[i] = {bone->localPosition(), bone->localRotation()};
  }
}

void CharacterPoseB::OnEnable() {
  // A model taken from the pool starts clean, in the pose of the state it is in.
  input_ = RiderPoseInput{};
  if (const engine::Animator* a = animator_.Get()) {
    const int state = a->GetInteger(CharacterAnimatorB::hashState);
    input_.dieWeight = state == static_cast<int>(AnimationState::Die) ? 1.0f : 0.0f;
    input_.brakeWeight = state == static_cast<int>(AnimationState::Brake) ? 1.0f : 0.0f;
  }
  pose_ = ComputeRiderPose(input_, settings);
  Apply();
  posed_ = true;
}

void CharacterPoseB::LateTick() {
  engine::Animator* a = animator_.Get();
  if (!a) return;
  ReadAnimator(*a, engine::Time::deltaTime());
  // A rider no camera can see or see the shadow of (far behind or beside the main camera) keeps his
  // bones where they were: the inputs go on being read, and the pose is a function of them and the
  // rest pose alone, so the first tick he may be seen again poses him exactly as if posed all along.
  // The vehicle still turns with his tricks, since its wheels, pedals and emitters hang under it and
  // particles outlive the moment. He is judged by the camera as it stands at this tick: a rider made
  // before the scene's camera (the player) sees last frame's, a step behind that the radius covers
  // while riding; a rider put somewhere new (moved farther than the radius since his last tick) is
  // posed anyway, since the camera may cut to him later in the frame, and so is every rider while the
  // camera itself moves farther than the radius in a frame (a cut or a fast blend), which a step
  // behind it would miss.
  const engine::Vector3 root = transform().position();
  const engine::Camera* eye = engine::Camera::main();
  const engine::Vector3 from = eye ? eye->transform().position() : engine::Vector3{};
  const float far = kSeenRadius * kSeenRadius;
  const bool jumped = (root - lastRoot_).SqrMagnitude() > far || (from - lastEye_).SqrMagnitude() > far;
  lastRoot_ = root;
  lastEye_ = from;
  if (eye && !jumped && !eye->MaySee(root, kSeenRadius)) {
    ApplyVehicle(RiderTrick(input_, settings));
    posed_ = false;
    return;
  }
  pose_ = ComputeRiderPose(input_, settings);
  Apply();
  posed_ = true;
}

void CharacterPoseB::ReadAnimator(engine::Animator& a, float dt) {
  using A = CharacterAnimatorB;
  RiderPoseInput& in = input_;
  in.moveSpeed = a.GetFloat(A::hashMoveSpeed);
  in.angle = a.GetFloat(A::hashAngle);
  in.grounded = a.GetFloat(A::hashGrounded);
  const CharacterModelS* model = model_.Get();
  const BikeModelS* ridden = model ? model->Vehicle() : nullptr;
  in.standing = ridden && ridden->VehicleType != VehicleType::Bike ? 1.0f : 0.0f;

  Advance(in.trick, settings, dt);
  Advance(in.impulse, settings, dt);
  if (a.ConsumeTrigger(A::hashAction)) {
    const int type = a.GetInteger(A::hashActionType);
    if (type >= 0 && type <= static_cast<int>(ActionType::Brake)) {
      const RiderAction started{static_cast<ActionType>(type), a.GetInteger(A::hashJumpType), 0};
      const bool trick = started.type == ActionType::Jump || started.type == ActionType::SupperJump;
      (trick ? in.trick : in.impulse) = started;
    } else {
      engine::Log::Warning("CharacterPoseB on " + sceneObject().name() + ": no action of type " +
                           std::to_string(type) + " to play");
    }
  }
  // The state is read as it stands each frame; re-entering one restarts nothing here.
  a.ConsumeTrigger(A::hashChangeState);

  const int state = a.GetInteger(A::hashState);
  const float rate = settings.stateBlendRate;
  in.dieWeight = Follow(in.dieWeight, state == static_cast<int>(AnimationState::Die) ? 1.0f : 0.0f, rate, dt);
  in.brakeWeight =
      Follow(in.brakeWeight, state == static_cast<int>(AnimationState::Brake) ? 1.0f : 0.0f, rate, dt);

  const float drive = mathf::Clamp01(in.moveSpeed) * mathf::Clamp01(in.grounded) * (1 - in.dieWeight);
  constexpr float kTurn = 2 * mathf::kPi;
  in.pedalPhase = std::fmod(in.pedalPhase + dt * kTurn * settings.pedalRate * drive, kTurn);
}

void CharacterPoseB::Apply() {
  const RiderPose& p = pose_;
  if (engine::Transform* b = body.Get()) {
    const Rest& r = rest_[kBody];
    const engine::Vector3 hip = settings.hipPivot;
    const engine::Vector3 bent = hip + p.bodyRotation * (r.position - hip) + p.bodyOffset;
    b->SetLocalPosition(ApplyTrick(p, settings, bent));
    b->SetLocalRotation(p.trick * p.bodyRotation * r.rotation);
  }
  ApplyVehicle(p.trick);
  if (engine::Transform* h = head.Get()) h->SetLocalRotation(rest_[kHead].rotation * p.headRotation);
  if (engine::Transform* h = leftHand.Get())
    h->SetLocalPosition(rest_[kLeftHand].position + p.leftHandOffset);
  if (engine::Transform* h = rightHand.Get())
    h->SetLocalPosition(rest_[kRightHand].position + p.rightHandOffset);
  Reach(kLeftArm, kLeftHand);
  Reach(kRightArm, kRightHand);
  const engine::Quaternion swing[] = {p.leftLegRotation, p.rightLegRotation};
  for (int leg : {kLeftLeg, kRightLeg}) {
    engine::Transform* l = BoneAt(leg);
    if (!l) continue;
    const Rest& r = rest_[leg];
    l->SetLocalPosition(ApplyTrick(p, settings, r.position));
    l->SetLocalRotation(p.trick * r.rotation * swing[leg - kLeftLeg]);
  }
}

void CharacterPoseB::ApplyVehicle(const engine::Quaternion& trick) {
  engine::Transform* v = vehicle.Get();
  if (!v) return;
  const Rest& r = rest_[kVehicle];
  v->SetLocalPosition(settings.trickPivot + trick * (r.position - settings.trickPivot));
  v->SetLocalRotation(trick * r.rotation);
}

void CharacterPoseB::Reach(int arm, int hand) {
  engine::Transform* a = BoneAt(arm);
  const engine::Transform* h = BoneAt(hand);
  if (!a || !h) return;
  const engine::Vector3 rest = rest_[hand].position - rest_[arm].position;
  const engine::Vector3 now = h->localPosition() - a->localPosition();
  const float restLength = rest.Magnitude();
  if (restLength < 1e-4f || now.SqrMagnitude() < 1e-8f) return;
  // The arm's turn and stretch depend on `now` alone: a hand that kept its place needs neither again.
  Vector3Key& last = reached_[arm - kLeftArm];
  if (last.valid && last.value.x == now.x && last.value.y == now.y && last.value.z == now.z) return;
  last = {now, true};
  a->SetLocalRotation(engine::Quaternion::LookRotation(now, engine::Vector3::Up()));
  a->SetLocalScale({1, 1, now.Magnitude() / restLength});
}
