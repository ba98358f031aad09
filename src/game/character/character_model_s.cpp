#include "game/character/character_model_s.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/character/bike_model_s.h"
#include "game/character/character_animator_b.h"
#include "game/character/model_templates.h"
#include "game/datas/vehicle_data.h"
#include "kodo/pool/pool_objects.h"

void CharacterModelS::Reflect(engine::TypeBuilder<CharacterModelS>& t) {
  RecyclableObject::Reflect(t);
  t.Field("animator", &CharacterModelS::animator).Field("vehicleParent", &CharacterModelS::vehicleParent);
}

CharacterAnimatorB* CharacterModelS::Animator() const { return animator.Get(); }

BikeModelS* CharacterModelS::Vehicle() const {
  BikeModelS* v = vehicle_.Get();
  // Recycled by someone else: no longer ridden.
  return v && !v->IsInPool() ? v : nullptr;
}

void CharacterModelS::OnCreate() {
  if (!animator) animator = GetComponent<CharacterAnimatorB>();
  if (!animator) {
    engine::Log::Error("CharacterModelS " + sceneObject().name() +
                       ": no CharacterAnimatorB, so the rider does not animate");
  }
  if (!vehicleParent) vehicleParent = &transform();
  // A vehicle comes to the slot on the frame a rider is first dressed (a pooled bot joining a race),
  // long after this copy was made: its room in the child list is made now.
  engine::SceneObject& slot = vehicleParent->sceneObject();
  slot.ReserveChildren(slot.children().size() + 1);
}

void CharacterModelS::OnRecycled() {
  if (BikeModelS* v = Vehicle()) v->Recycle();
  vehicle_ = nullptr;
}

void CharacterModelS::ChangeVehicle(VehicleDataS* bike) {
  if (!bike) {
    engine::Log::Error("CharacterModelS.ChangeVehicle on " + sceneObject().name() +
                       ": no vehicle given; the current one is kept");
    return;
  }
  const BikeModelS* tmpl = VehicleTemplateOf(*bike, "CharacterModelS.ChangeVehicle");
  if (!tmpl) return;
  if (BikeModelS* old = Vehicle()) old->Recycle();
  vehicle_ = nullptr;
  engine::Transform* parent = vehicleParent ? vehicleParent.Get() : &transform();
  BikeModelS* model = KodoExtension::PoolObjects::Ins()->Spawn(tmpl, parent);
  if (!model) return;  // the pool said why
  model->transform().SetLocalScale(engine::Vector3::One());
  vehicle_ = model;
  if (CharacterAnimatorB* a = Animator()) {
    a->exceptJumpTypes = model->ExceptJumpTypes;
    a->NeedBoost = model->NeedBoost;
  }
}
