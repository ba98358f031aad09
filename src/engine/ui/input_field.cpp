/*
 * Holds an edited string and keeps it within its line type and limit, mirroring it to a text
 * component and a placeholder. Changes from setters and typing are filtered by Clean, then stored
 * by Assign, which refreshes the display before it notifies. Typing and keys count only while
 * focused_ is set; clicks set it, and deselection, disabling or a submitting Enter clears it
 * through DeactivateInputField.
 */
#include "engine/ui/input_field.h"

#include <string>

#include "engine/core/log.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"

namespace engine::ui {

void InputField::OnUiCreate() {
  Selectable::OnUiCreate();
  if (characterLimit < 0) {
    Log::Error("InputField on " + name() + ": characterLimit " + std::to_string(characterLimit) +
               " is below 0; using no limit");
    characterLimit = 0;
  }
  std::string cleaned = Clean(utf8::IsValid(text) ? text : utf8::Repair(text));
  if (cleaned != text) {
    Log::Error("InputField on " + name() + ": text \"" + text +
               "\" does not fit its limit or line type; kept \"" + cleaned + "\"");
    text = std::move(cleaned);
  }
  // Needed even when the text was fine, since nothing has been shown yet; no change event fires
  // here.
  Show();
}

std::string InputField::Clean(std::string_view value) const {
  std::string out;
  out.reserve(value.size());
  const bool keepBreaks = lineType == LineType::MultiLineNewline;
  for (char c : value) {
    if (c == '\r') continue;
    if (c == '\n' && !keepBreaks) continue;
    out.push_back(c);
  }
  // Cut after the breaks are gone, so they use up no room: limit 3 turns "a\nbcd" into "abc" on a
  // single line.
  if (characterLimit > 0) out = std::string(utf8::Prefix(out, static_cast<std::size_t>(characterLimit)));
  return out;
}

void InputField::SetText(std::string_view value) { Assign(Clean(value), true); }
void InputField::SetTextWithoutNotify(std::string_view value) { Assign(Clean(value), false); }

void InputField::Assign(std::string value, bool notify) {
  // An equal value raises no event, so a handler that sets the same text again does not loop.
  if (value == text) return;
  text = std::move(value);
  Show();
  if (notify) onValueChanged.Invoke(text);
}

void InputField::Show() {
  if (Text* t = textComponent.Get()) t->SetText(text);
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text.empty());
}

void InputField::ActivateInputField() {
  if (!IsInteractable() || focused_) return;
  focused_ = true;
  if (EventSystem* es = EventSystem::Current()) es->SetSelected(&sceneObject());
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the calls below, so a nested deactivation, such as one through OnDeselect,
  // returns at once and onEndEdit fires once per edit.
  focused_ = false;
  onEndEdit.Invoke(text);
  // A selection that has already moved to another object is left alone.
  if (EventSystem* es = EventSystem::Current(); es && es->selected() == &sceneObject())
    es->SetSelected(nullptr);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::OnTextInput(std::string_view utf8) {
  if (!focused_ || !IsInteractable()) return;
  std::string typed = Clean(utf8);
  // Clean limits only the typed piece; here it must also fit beside the existing text. With limit
  // 5 and 4 code points held, "abc" adds just "a".
  if (characterLimit > 0) {
    const std::size_t have = utf8::CodePointCount(text);
    const std::size_t room = have >= static_cast<std::size_t>(characterLimit) ? 0 : characterLimit - have;
    typed = std::string(utf8::Prefix(typed, room));
  }
  if (!typed.empty()) Assign(text + typed, true);
}

void InputField::OnTextKey(TextKey key) {
  if (!focused_ || !IsInteractable()) return;
  switch (key) {
    case TextKey::Backspace: {
      std::string shorter = text;
      if (utf8::PopBack(shorter)) Assign(std::move(shorter), true);
      break;
    }
    case TextKey::Enter:
      if (lineType == LineType::MultiLineNewline) {
        OnTextInput("\n");
      } else {
        onSubmit.Invoke(text);
        DeactivateInputField();
      }
      break;
  }
}

}  // namespace engine::ui
