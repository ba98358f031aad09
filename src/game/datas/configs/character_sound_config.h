#pragma once
// The player's sound set. Clips are resource paths of sounds ("Audio/jump_1").
#include <string>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/type_registry.h"

class CharacterSoundConfigS : public engine::DataAsset {
 public:
  /// Seconds; authoring value.
  float CyclingTimeStep = 0.5f;
  /// One at random per jump.
  std::vector<std::string> JumpSounds;
  /// One at random per landing.
  std::vector<std::string> LandingSounds;
  /// Every speed boost.
  std::string Boost;
  /// The riding loop.
  std::string CyclingSound;
  std::string deadSound;
  /// The shield coming up.
  std::string Shield;
  /// Authoring value.
  std::string SupperJump;

  static void Reflect(engine::TypeBuilder<CharacterSoundConfigS>& t) {
    t.Field("CyclingTimeStep", &CharacterSoundConfigS::CyclingTimeStep)
        .Field("JumpSounds", &CharacterSoundConfigS::JumpSounds)
        .Field("LandingSounds", &CharacterSoundConfigS::LandingSounds)
        .Field("Boost", &CharacterSoundConfigS::Boost)
        .Field("CyclingSound", &CharacterSoundConfigS::CyclingSound)
        .Field("deadSound", &CharacterSoundConfigS::deadSound)
        .Field("Shield", &CharacterSoundConfigS::Shield)
        .Field("SupperJump", &CharacterSoundConfigS::SupperJump);
  }
};
