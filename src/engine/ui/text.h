#pragma once
// A UTF-8 text label. Measuring and drawing belong to the renderer; this is the model.
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace engine::ui {

class Text final : public Graphic {
 public:
  Text() { color = Color{50.0f / 255, 50.0f / 255, 50.0f / 255, 1}; }

  std::string text;
  /// Points at the reference resolution; at least 1.
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;

  static void Reflect(TypeBuilder<Text>& t) {
    t.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment);
  }

  void SetText(std::string value) { text = std::move(value); }

 protected:
  void OnUiCreate() override;
};

}  // namespace engine::ui
