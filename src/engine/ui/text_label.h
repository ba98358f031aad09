#pragma once
// Text in the 3D world (names over riders): drawn in metres, facing the main camera unless `billboard`
// is off, when it keeps its own rotation (read along +X, seen from -Z looking along +Z).
#include <string>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/runtime_state.h"
#include "engine/math/color.h"
#include "engine/ui/text_anchor.h"

namespace engine::ui {

class TextLabel final : public Component {
 public:
  std::string text;
  /// Em size in metres, before the object's scale; above 0.
  float fontSize = 0.5f;
  Color color = Color::White();
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool billboard = true;

  static void Reflect(TypeBuilder<TextLabel>& t) {
    t.Field("text", &TextLabel::text)
        .Field("fontSize", &TextLabel::fontSize)
        .Field("color", &TextLabel::color)
        .Field("alignment", &TextLabel::alignment)
        .Field("billboard", &TextLabel::billboard);
  }

  void SetText(std::string value) { text = std::move(value); }

  /// The current runtime's enabled labels in the order they were enabled.
  static const std::vector<TextLabel*>& Enabled();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  detail::ListEntry<TextLabel> listed_;
};

}  // namespace engine::ui
