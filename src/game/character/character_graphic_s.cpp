/*
 * Swaps the rider's skin model and passes vehicle and speed on to it. The vehicle record and the
 * speed are kept here rather than in the model, so they outlast it and are handed to its
 * successor. Both change methods check the template first, so a bad record leaves what is shown
 * untouched.
 */
#include "game/character/character_graphic_s.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/character/character_animator_b.h"
#include "game/character/character_model_s.h"
#include "game/character/model_templates.h"
#include "game/datas/skin_data.h"
#include "game/datas/vehicle_data.h"
#include "kodo/pool/pool_objects.h"

void CharacterGraphicS::Reflect(engine::TypeBuilder<CharacterGraphicS>& t) {
  t.Field("characterParent", &CharacterGraphicS::characterParent);
}

CharacterModelS* CharacterGraphicS::Character() const {
  // A pooled model can be recycled elsewhere while still referenced here; it then counts as no
  // model, so it is neither driven nor recycled twice.
  CharacterModelS* c = character_.Get();
  return c && !c->IsInPool() ? c : nullptr;
}

engine::Transform& CharacterGraphicS::Parent() const {
  engine::Transform* p = characterParent.Get();
  return p ? *p : transform();
}

void CharacterGraphicS::OnCreate() {
  // Include inactive children: a model authored hidden is still the one to replace.
  character_ = sceneObject().GetComponentInChildren<CharacterModelS>(true);
}

void CharacterGraphicS::ChangeModel(SkinDataS* skin) {
  if (!skin) {
    engine::Log::Error("CharacterGraphicS.ChangeModel on " + sceneObject().name() +
                       ": no skin given; the current model is kept");
    return;
  }
  const CharacterModelS* tmpl = CharacterTemplateOf(*skin, "CharacterGraphicS.ChangeModel");
  if (!tmpl) return;
  // Recycling the rider also returns its vehicle to the pool, before the new model asks for one
  // below.
  if (CharacterModelS* old = Character()) old->Recycle();
  // Cleared first, so a failed spawn leaves no model instead of a parked one; a later ChangeModel
  // can still restore speed and vehicle.
  character_ = nullptr;
  CharacterModelS* model = KodoExtension::PoolObjects::Ins()->Spawn(tmpl, &Parent());
  if (!model) return;  // the pool said why
  model->transform().SetLocalScale(engine::Vector3::One());
  character_ = model;
  if (CharacterAnimatorB* a = model->Animator()) a->SetTargetSpeed(speed);
  if (VehicleDataS* bike = currentVehicle.Get()) model->ChangeVehicle(bike);
}

void CharacterGraphicS::ChangeVehicle(VehicleDataS* bike) {
  if (!bike) {
    engine::Log::Error("CharacterGraphicS.ChangeVehicle on " + sceneObject().name() +
                       ": no vehicle given; the current one is kept");
    return;
  }
  // Only tested here; the model looks the template up again when it spawns the vehicle.
  if (!VehicleTemplateOf(*bike, "CharacterGraphicS.ChangeVehicle")) return;
  engine::Transform& parent = Parent();
  engine::Vector3 p = parent.localPosition();
  // Only the height is replaced; x and z stay as they were.
  p.y = bike->CharacterHeight;
  parent.SetLocalPosition(p);
  // Stored even when there is no model yet, so the next ChangeModel mounts it.
  currentVehicle = bike;
  if (CharacterModelS* model = Character()) model->ChangeVehicle(bike);
}

void CharacterGraphicS::SetMoveSpeed(float value) {
  speed = value;
  if (CharacterModelS* model = Character()) {
    if (CharacterAnimatorB* a = model->Animator()) a->SetTargetSpeed(value);
  }
}
