#pragma once
// The visible rider of the player, a bot or the shop preview: one pooled skin model under
// characterParent, riding one pooled vehicle model. A new skin keeps the vehicle and the move speed, so
// changing it mid-run keeps the animation going.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Transform;
}
class CharacterModelS;
class SkinDataS;
class VehicleDataS;

class CharacterGraphicS : public engine::Component {
 public:
  /// Parent of the skin model; its local height follows the vehicle. Own transform when left empty.
  engine::Ref<engine::Transform> characterParent;
  /// The vehicle record shown.
  engine::Ref<VehicleDataS> currentVehicle;
  /// The last move-speed target, 0..1, re-applied to a new model.
  float speed = 0;

  /// The current model: at creation the one found among the children, later the last one spawned.
  CharacterModelS* Character() const;

  /// Recycles the current model and spawns the skin's, giving it the move speed and the vehicle. A skin
  /// without a usable template is logged and the current model kept.
  void ChangeModel(SkinDataS* skin);
  /// Rider height, record and the model's vehicle. A record without a usable template is logged and
  /// nothing changes.
  void ChangeVehicle(VehicleDataS* bike);
  /// 1 while steering, 0 otherwise.
  void SetMoveSpeed(float value);

  void OnCreate() override;

  static void Reflect(engine::TypeBuilder<CharacterGraphicS>& t);

 private:
  engine::Transform& Parent() const;
  engine::Ref<CharacterModelS> character_;
};
