/*
 * Switches the scene's look from one theme to another and remembers the theme it applied. SetTheme
 * swaps the effect object first, then sets the ground animation, the global render settings and
 * the ground material. Scene references that are not set are skipped, so a partly wired scene
 * still takes the rest of the look.
 */
#include "game/theme/theme_manager.h"

#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"

void ThemeManager::Reflect(engine::TypeBuilder<ThemeManager>& t) {
  t.Field("groundRenderer", &ThemeManager::groundRenderer)
      .Field("effectParent", &ThemeManager::effectParent)
      .Field("anim", &ThemeManager::anim);
}

void ThemeManager::SetTheme(ThemeConfigS* theme) {
  if (!theme) {
    engine::Log::Error("ThemeManager: SetTheme without a theme; the look stays as it is");
    return;
  }
  // Themes are compared by ID, so another record with the same ID also counts as already shown.
  if (currentTheme && currentTheme->HasSameID(theme->ID)) return;

  if (engine::SceneObject* old = environmentEffect.Get()) engine::SceneObject::Destroy(old);
  // Cleared at once, because a theme without an effect, or a failed copy, assigns nothing below
  // and the reference would still name the destroyed object.
  environmentEffect = nullptr;
  if (const engine::SceneObject* effect = theme->EnvironmentEffectTemplate.Get()) {
    engine::SceneObject* parent = effectParent.Get() ? &effectParent.Get()->sceneObject() : nullptr;
    if (engine::SceneObject* copy = engine::Instantiate(*effect, parent)) {
      copy->transform().SetLocalPosition(engine::Vector3::Zero());
      copy->transform().SetLocalRotation(engine::Quaternion::Identity());
      environmentEffect = copy;
    }
  } else if (!theme->EnvironmentEffectTemplate.empty()) {
    // A theme with no effect path is valid and silent; only a path that yields no template is
    // logged, and the rest of the theme still applies.
    engine::Log::Error("ThemeManager: theme \"" + theme->ID + "\" names the missing effect template \"" +
                       theme->EnvironmentEffectTemplate.path() + "\"");
  }

  if (KodoExtension::Animation::MaterialOffsetAnim* a = anim.Get()) {
    if (theme->MoveGround) {
      a->Play();
    } else {
      a->Stop();
    }
  }

  engine::RenderSettings::skyMaterial() = theme->SkyboxMaterial;
  engine::RenderSettings::fogColor() = theme->FogColor;
  engine::RenderSettings::fog() = true;
  if (engine::MeshRenderer* ground = groundRenderer.Get()) ground->material = theme->GroundMaterial;
  currentTheme = theme;
}
