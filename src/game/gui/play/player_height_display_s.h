#pragma once
// The player's height, "{0}m" in whole metres truncated toward zero. Nothing in the game feeds it yet.
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

class PlayerHeightDisplayS : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> heightText;

  /// -2.7 is "-2m", 12.9 is "12m"; NaN reads 0 and values beyond the int range are clamped.
  static std::string Format(float metres);

  void UpdateHeight(float value);

  static void Reflect(engine::TypeBuilder<PlayerHeightDisplayS>& t) {
    t.Field("heightText", &PlayerHeightDisplayS::heightText);
  }
};
