#pragma once
// A spring that blows up as it launches the rider; it is back when the player is revived. It has no
// squash animation.
#include "engine/assets/asset_ref.h"
#include "engine/assets/type_registry.h"
#include "game/level/triggers/spring_s.h"
#include "kodo/pool/recyclable_object.h"

class SpringBombS : public SpringS {
 public:
  /// Pooled explosion at the bomb; may be absent.
  engine::AssetRef<KodoExtension::RecyclableObject> explosionTemplate;

  void OnPlayerEnter(PlayerS& player) override;
  void OnPlayerRevive();

  void OnFirstFrame() override;
  void OnDestroy() override;

  static void Reflect(engine::TypeBuilder<SpringBombS>& t) {
    ReflectSpring(t);
    t.Field("explosionTemplate", &SpringBombS::explosionTemplate);
  }
};
