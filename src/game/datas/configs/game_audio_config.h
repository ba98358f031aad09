#pragma once
// Level sound set. Clips are resource paths of sounds ("Audio/spring"); nothing plays them yet
// (springs and glass carry their own clips).
#include <string>

#include "engine/assets/data_asset.h"
#include "engine/assets/type_registry.h"

class GameAudioConfigS : public engine::DataAsset {
 public:
  std::string Spring;
  std::string Break;

  static void Reflect(engine::TypeBuilder<GameAudioConfigS>& t) {
    t.Field("Spring", &GameAudioConfigS::Spring).Field("Break", &GameAudioConfigS::Break);
  }
};
