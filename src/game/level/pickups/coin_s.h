#pragma once
// A pooled coin on the course: touching it as the player hides it with a sound and credits its
// value. It is shown again when the pool hands it out anew (the stage's dynamic objects loaded again).
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/physics/trigger_handler.h"
#include "kodo/pool/recyclable_object.h"

class CoinS : public KodoExtension::RecyclableObject, public engine::ITriggerHandler {
 public:
  /// Coins this pickup is worth.
  int rewardValue = 1;
  /// Sound-effect clip path.
  std::string collectSound;

  void OnTriggerEnter(engine::Collider& other) override;

  static void Reflect(engine::TypeBuilder<CoinS>& t) {
    RecyclableObject::Reflect(t);
    t.Field("rewardValue", &CoinS::rewardValue).Field("collectSound", &CoinS::collectSound);
  }
};
