#pragma once
// A text input. A click gives it focus; typing goes through EventSystem::SubmitText / SubmitKey and
// edits at the end of the text (no caret). characterLimit counts UTF-8 code points (0: no limit).
// SingleLine and MultiLineSubmit strip line breaks and submit on Enter; MultiLineNewline keeps them
// and Enter types one. Losing focus ends the edit (onEndEdit); Enter submits (onSubmit, then onEndEdit).
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/event.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine::ui {

enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

class InputField final : public Selectable, public IPointerClickHandler, public ITextInputHandler {
 public:
  std::string text;
  int characterLimit = 0;
  LineType lineType = LineType::SingleLine;
  /// Shows the text.
  Ref<Text> textComponent;
  /// Shown while the text is empty.
  Ref<Graphic> placeholder;
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  Event<const std::string&> onSubmit;

  static void Reflect(TypeBuilder<InputField>& t) {
    t.Base<Selectable>()
        .Field("text", &InputField::text)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("lineType", &InputField::lineType)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder);
  }

  /// Cut to the limit and line type; onValueChanged when it changes.
  void SetText(std::string_view value);
  void SetTextWithoutNotify(std::string_view value);
  bool isFocused() const { return focused_; }
  /// Takes focus (and the event system's selection).
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEventData& e) override;
  void OnDeselect() override;
  void OnTextInput(std::string_view utf8) override;
  void OnTextKey(TextKey key) override;
  void OnDisable() override;

 protected:
  void OnUiCreate() override;

 private:
  void Assign(std::string value, bool notify);
  std::string Clean(std::string_view value) const;
  void Show();
  bool focused_ = false;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::LineType> {
  static constexpr bool kDefined = true;
  static constexpr std::array<std::pair<engine::ui::LineType, const char*>, 3> kValues{{
      {engine::ui::LineType::SingleLine, "SingleLine"},
      {engine::ui::LineType::MultiLineSubmit, "MultiLineSubmit"},
      {engine::ui::LineType::MultiLineNewline, "MultiLineNewline"},
  }};
};
