/*
 * Registers the render types first, then each rider and vehicle component under a text name.
 */
#include "game/character/register_character_types.h"

#include "engine/assets/type_registry.h"
#include "engine/render/register_render_types.h"
#include "game/character/bike_model_s.h"
#include "game/character/bike_pedal.h"
#include "game/character/bike_rotator.h"
#include "game/character/bike_wheel.h"
#include "game/character/character_animator_b.h"
#include "game/character/character_graphic_s.h"
#include "game/character/character_model_s.h"
#include "game/character/character_pose_b.h"
#include "game/character/hand_aim_point.h"
#include "game/character/override_bone.h"
#include "game/character/particle_player.h"
#include "game/character/pedal_keep_rotation.h"

void RegisterCharacterTypes() {
  using engine::TypeRegistry;
  // The model templates are drawn with meshes and materials.
  engine::RegisterRenderTypes();
  // The name is a plain string, so renaming the class does not change it; the two must be kept in
  // step by hand.
  TypeRegistry::RegisterComponent<CharacterGraphicS>("CharacterGraphicS");
  TypeRegistry::RegisterComponent<CharacterModelS>("CharacterModelS");
  TypeRegistry::RegisterComponent<CharacterAnimatorB>("CharacterAnimatorB");
  TypeRegistry::RegisterComponent<CharacterPoseB>("CharacterPoseB");
  TypeRegistry::RegisterComponent<BikeModelS>("BikeModelS");
  TypeRegistry::RegisterComponent<BikeRotator>("BikeRotator");
  TypeRegistry::RegisterComponent<BikeWheel>("BikeWheel");
  TypeRegistry::RegisterComponent<BikePedal>("BikePedal");
  // Has no Reflect of its own, since it holds no fields to author.
  TypeRegistry::RegisterComponent<OverrideBone>("OverrideBone");
  // Only FollowPoint is reflected; the component's own transform is filled in on the first frame.
  TypeRegistry::RegisterComponent<HandAimPoint>("HandAimPoint");
  TypeRegistry::RegisterComponent<PedalKeepRotation>("PedalKeepRotation");
  // Only the effect is reflected; the playing flag is run-time state and starts false.
  TypeRegistry::RegisterComponent<ParticlePlayer>("ParticlePlayer");
}
