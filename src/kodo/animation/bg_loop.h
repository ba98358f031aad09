#pragma once
// Scrolls a tiled background down by its own height every timeMove real seconds and jumps back,
// endlessly, from its first frame.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/tween/tween.h"

namespace KodoExtension::Animation {

class BGLoop : public engine::Component {
 public:
  /// Real seconds per cycle. [> 0]
  float timeMove = 1;

  void OnFirstFrame() override;

  static void Reflect(engine::TypeBuilder<BGLoop>& t) { t.Field("timeMove", &BGLoop::timeMove); }

 private:
  engine::Tween tween_;
};

}  // namespace KodoExtension::Animation
