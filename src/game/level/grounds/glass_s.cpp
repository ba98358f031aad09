/*
 * Runs a pane through a cycle: standing on it starts a fade, the finished fade breaks it, and a
 * delay restores it. isBroken covers the whole cycle, and a revive cuts it short from any point.
 */
#include "game/level/grounds/glass_s.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/value_tweens.h"
#include "game/level/grounds/render_ultilities.h"
#include "game/level/level_sound.h"
#include "game/player/player_s.h"
#include "kodo/pool/pool_objects.h"

void GlassS::OnFirstFrame() {
  KodoExtension::PoolObjects::PrepareEffect(brokenGlass.Get());
  ResetRender();
  PlayerS::OnRevive.Subscribe(this, &GlassS::OnPlayerRevive);
}

void GlassS::OnDestroy() {
  PlayerS::OnRevive.Unsubscribe(this, &GlassS::OnPlayerRevive);
  // Both tweens call back into this object, so neither may outlive it.
  fadeTween_.Kill();
  recoverTween.Kill();
}

void GlassS::OnPlayerStanding(PlayerS&) {
  // The flag is set as the fade starts, not when the pane breaks, so continued standing cannot
  // restart the fade.
  if (!isBroken) Fade();
}

void GlassS::Fade() {
  isBroken = true;
  fadeTween_.Kill();
  // Captured as a Ref because the renderer may be gone while the tween still runs; the getter then
  // reads 1.
  engine::Ref<engine::MeshRenderer> renderer = _renderer;
  fadeTween_ = engine::Tweens::To(
                   [renderer] {
                     const engine::MeshRenderer* r = renderer.Get();
                     return r ? r->color.a : 1.0f;
                   },
                   [renderer](float a) { RenderUltilities::SetAlpha(renderer.Get(), a); }, 0, timeFade)
                   .SetEase(engine::Ease::Linear)
                   .SetTarget(this)
                   .OnComplete([this] {
                     Break();
                     recoverTween.Kill();
                     // Real time: a pause or slow motion must not keep the pane away.
                     recoverTween = engine::Tweens::DelayedCall(
                                        timeRecover, [this] { ResetRender(); }, true)
                                        .SetTarget(this);
                   });
}

void GlassS::Break() {
  sceneObject().SetActive(false);
  LevelSound::PlayAt(breakSound, transform().position());
  if (brokenGlass.Get()) KodoExtension::PoolObjects::Ins()->Spawn(brokenGlass.Get(), transform().position());
}

void GlassS::ResetRender() {
  isBroken = false;
  sceneObject().SetActive(true);
  RenderUltilities::SetAlpha(_renderer.Get(), 1);
}

void GlassS::OnPlayerRevive() {
  // Stops both tweens before restoring, or a fade still running would break the pane just reset.
  fadeTween_.Kill();
  recoverTween.Kill();
  ResetRender();
}
