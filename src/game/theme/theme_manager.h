#pragma once
// Applies a world's look: ambient effect, sky, fog colour, ground material and whether the ground's
// texture scrolls. Applying the theme already shown does nothing.
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "game/datas/stage/theme_config.h"
#include "kodo/animation/material_offset_anim.h"
#include "kodo/core/singleton.h"

namespace engine {
class MeshRenderer;
class SceneObject;
class Transform;
}  // namespace engine

class ThemeManager : public KodoExtension::Singleton<ThemeManager> {
 public:
  engine::Ref<engine::MeshRenderer> groundRenderer;
  engine::Ref<engine::Transform> effectParent;
  engine::Ref<KodoExtension::Animation::MaterialOffsetAnim> anim;
  engine::Ref<engine::SceneObject> environmentEffect;
  /// Applied last; not owned (catalogue data).
  ThemeConfigS* currentTheme = nullptr;

  void SetTheme(ThemeConfigS* theme);

  static void Reflect(engine::TypeBuilder<ThemeManager>& t);
};
