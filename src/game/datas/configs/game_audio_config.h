#pragma once
// Sounds of the game beyond the rider's and the level objects' own (springs and glass carry their
// clips). Clips are resource paths of sounds ("Audio/world_gate").
#include <string>

#include "engine/assets/data_asset.h"
#include "engine/assets/type_registry.h"

class GameAudioConfigS : public engine::DataAsset {
 public:
  std::string Spring;
  std::string Break;
  /// The gift popup offering a booster.
  std::string BoosterOffer;
  /// The rider entering the gate to the next world.
  std::string WorldGate;

  static void Reflect(engine::TypeBuilder<GameAudioConfigS>& t) {
    t.Field("Spring", &GameAudioConfigS::Spring)
        .Field("Break", &GameAudioConfigS::Break)
        .Field("BoosterOffer", &GameAudioConfigS::BoosterOffer)
        .Field("WorldGate", &GameAudioConfigS::WorldGate);
  }
};
