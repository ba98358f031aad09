#pragma once
// The pooled model of a skin: the rider with its CharacterAnimatorB, and the vehicle model it rides,
// held under vehicleParent.
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "kodo/pool/recyclable_object.h"

namespace engine {
class Transform;
}
class BikeModelS;
class CharacterAnimatorB;
class VehicleDataS;

class CharacterModelS : public KodoExtension::RecyclableObject {
 public:
  /// Authored; when left empty, the CharacterAnimatorB on the model's own object.
  engine::Ref<CharacterAnimatorB> animator;
  /// Parent of the vehicle model; the model's own transform when left empty.
  engine::Ref<engine::Transform> vehicleParent;

  CharacterAnimatorB* Animator() const;
  /// The vehicle model ridden, or nullptr.
  BikeModelS* Vehicle() const;

  /// Recycles the current vehicle model and spawns the record's in its place; the animator takes the
  /// vehicle's forbidden tricks and boost need. A record without a usable template is logged and the
  /// current vehicle kept.
  void ChangeVehicle(VehicleDataS* bike);

  void OnCreate() override;
  /// Parked with its rider, the vehicle goes back to its own pool: no vehicle waits unused inside a
  /// parked rider while another rider needs one.
  void OnRecycled() override;

  static void Reflect(engine::TypeBuilder<CharacterModelS>& t);

 private:
  engine::Ref<BikeModelS> vehicle_;
};
