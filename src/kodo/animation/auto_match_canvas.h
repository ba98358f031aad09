#pragma once
// Picks the sibling canvas scaler's match once, when created: screens wider than the reference
// aspect scale by height (1), the reference aspect and taller ones by width (0).
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"

namespace KodoExtension::Animation {

class AutoMatchCanvas : public engine::Component {
 public:
  /// The reference aspect, in pixels. [> 0]
  float defaultWidth = 720;
  float defaultHeight = 1280;

  void OnCreate() override;
  /// The match for a screen of this size: 1 (by height) when wider than the reference, else 0.
  float MatchFor(int screenWidth, int screenHeight) const;

  static void Reflect(engine::TypeBuilder<AutoMatchCanvas>& t) {
    t.Field("defaultWidth", &AutoMatchCanvas::defaultWidth)
        .Field("defaultHeight", &AutoMatchCanvas::defaultHeight);
  }
};

}  // namespace KodoExtension::Animation
