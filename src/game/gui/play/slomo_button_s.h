#pragma once
// The slow-motion toggle: its image follows the gameplay manager's slow motion, a tap flips it.
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

class SlomoButtonS : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> graphicImage;
  /// Sprite resource paths.
  std::string activeSprite;
  std::string disableSprite;
  // Authored, read by nothing yet.
  bool usable = true;

  void OnFirstFrame() override;
  void Active(bool value);
  void Click();

  static void Reflect(engine::TypeBuilder<SlomoButtonS>& t) {
    t.Field("graphicImage", &SlomoButtonS::graphicImage)
        .Field("activeSprite", &SlomoButtonS::activeSprite)
        .Field("disableSprite", &SlomoButtonS::disableSprite)
        .Field("usable", &SlomoButtonS::usable);
  }
};
