#pragma once
// A simulated body made of the colliders on its object and its children (those with no nearer
// Rigidbody). Dynamic bodies move their transform after each step and fall asleep after resting a
// while (then they cost nothing per step); a velocity, force or move from code, a body hitting them, or
// scenery under them going or moving wakes them. Kinematic bodies follow their transform and never
// sleep. A transform moved by code moves the body at the next step.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/transform_watcher.h"
#include "engine/math/vector.h"

class btCompoundShape;
class btRigidBody;
struct btDefaultMotionState;

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode {
  Force,           // N, over the next step
  Acceleration,    // m/s^2, over the next step, mass ignored
  Impulse,         // N s, at once
  VelocityChange,  // m/s, at once, mass ignored
};

class Rigidbody : public Component, private TransformWatcher {
 public:
  Rigidbody();
  ~Rigidbody() override;

  /// kg. [> 0]
  float mass = 1.0f;
  bool useGravity = true;
  /// No rotation from contacts or torques (angular factor 0).
  bool freezeRotation = false;
  /// Contact friction, multiplied with the other side's (static colliders have 0.5). A controller that
  /// sets its own velocity every step wants 0, or contacts would brake it.
  float friction = 0.5f;

  bool isKinematic() const { return isKinematic_; }
  /// Switchable at run time; a body turned dynamic starts from rest.
  void SetIsKinematic(bool kinematic);
  void SetUseGravity(bool use);
  void SetFreezeRotation(bool freeze);

  /// m/s.
  Vector3 velocity() const;
  void SetVelocity(Vector3 v);
  /// rad/s.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(Vector3 w);
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  /// The body's world position as the simulation sees it.
  Vector3 position() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("freezeRotation", &Rigidbody::freezeRotation)
        .Field("friction", &Rigidbody::friction)
        .Field("isKinematic", &Rigidbody::isKinematic_);
  }

 private:
  friend class PhysicsWorld;
  void ApplyFlags();
  void OnTransformChange(Change change) override;

  bool isKinematic_ = false;
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btDefaultMotionState> motion_;
  std::unique_ptr<btRigidBody> body_;
  std::vector<Collider*> parts_;
  bool partsDirty_ = true;
  bool inBullet_ = false;
  std::uint64_t stamp_ = ~0ull;
  int layer_ = -1;
  // Places in the world's lists of all bodies and of bodies to sync at the next flush, or -1.
  int worldSlot_ = -1;
  int syncSlot_ = -1;
};

}  // namespace engine
