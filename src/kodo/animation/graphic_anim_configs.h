#pragma once
// One end of a state animation: how long the tween into it takes and what the element looks like.
#include "engine/assets/type_registry.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"

namespace KodoExtension::Animation {

struct GraphicAnimConfigs {
  engine::Ease Ease = engine::kDefaultEase;
  /// Seconds of the tween into this configuration. [>= 0]
  float TimeDo = 0.5f;

  template <class T>
  static void Reflect(engine::TypeBuilder<T>& t) {
    t.Field("Ease", &T::Ease).Field("TimeDo", &T::TimeDo);
  }
};

struct GraphicFadeConfig : GraphicAnimConfigs {
  /// Alpha of the UI group. [0, 1]
  float Alpha = 1;
  static void Reflect(engine::TypeBuilder<GraphicFadeConfig>& t) {
    GraphicAnimConfigs::Reflect(t);
    t.Field("Alpha", &GraphicFadeConfig::Alpha);
  }
};

struct MoveConfigs : GraphicAnimConfigs {
  /// Anchored position of the element, in canvas units.
  engine::Vector2 AnchorPosition{};
  static void Reflect(engine::TypeBuilder<MoveConfigs>& t) {
    GraphicAnimConfigs::Reflect(t);
    t.Field("AnchorPosition", &MoveConfigs::AnchorPosition);
  }
};

struct ScaleConfigs : GraphicAnimConfigs {
  /// Local scale of the element.
  engine::Vector3 Scale{1, 1, 1};
  static void Reflect(engine::TypeBuilder<ScaleConfigs>& t) {
    GraphicAnimConfigs::Reflect(t);
    t.Field("Scale", &ScaleConfigs::Scale);
  }
};

}  // namespace KodoExtension::Animation
