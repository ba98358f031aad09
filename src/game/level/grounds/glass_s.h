#pragma once
// A pane that fades under the rider (game time), breaks so he falls through, and comes back
// `timeRecover` real seconds later, or at once when the player is revived.
#include <string>

#include "engine/assets/asset_ref.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween.h"
#include "game/player/player_standing.h"
#include "kodo/pool/recyclable_object.h"

class GlassS : public engine::Component, public IPlayerStanding {
 public:
  engine::Ref<engine::MeshRenderer> _renderer;
  /// Pooled shards spawned where the pane was; may be absent.
  engine::AssetRef<KodoExtension::RecyclableObject> brokenGlass;
  /// Seconds of game time to fade out.
  float timeFade = 0.3f;
  /// Real seconds from breaking to being whole again.
  float timeRecover = 2;
  std::string breakSound;
  bool isBroken = false;
  engine::Tween recoverTween;

  void OnPlayerStanding(PlayerS& player) override;
  /// The rider stands on the pane while it fades.
  bool IsSkipNextLogics(PlayerS&) override { return false; }

  void Fade();
  void Break();
  void ResetRender();
  void OnPlayerRevive();

  void OnFirstFrame() override;
  void OnDestroy() override;

  static void Reflect(engine::TypeBuilder<GlassS>& t) {
    t.Field("_renderer", &GlassS::_renderer)
        .Field("brokenGlass", &GlassS::brokenGlass)
        .Field("timeFade", &GlassS::timeFade)
        .Field("timeRecover", &GlassS::timeRecover)
        .Field("breakSound", &GlassS::breakSound);
  }

 private:
  engine::Tween fadeTween_;
};
