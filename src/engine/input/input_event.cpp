/*
 * Converts input events to JSON and back, and plays an event into the engine's input state. ToJson
 * and FromJson share the name tables and handle only the fields an event's type uses; FromJson
 * checks names and ranges before storing them. DeliverInputEvent then routes the event: key,
 * button, stick, focus and pause events go straight to the class that holds that state, while
 * pointer events update Input's finger registry and then go, as text and scroll events do, to the
 * current event system.
 */
#include "engine/input/input_event.h"

#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/ui/event_system.h"

namespace engine {

namespace {

constexpr int kKeyCount = static_cast<int>(Key::Count);

// Built from the enum's layout so a key added there needs a name here (checked by the size).
const std::array<std::string, kKeyCount>& KeyNames() {
  // Built once, on the first call, and kept, so the pointers KeyName hands out stay valid. The
  // order must follow Key's own: letters fill 0 to 25, Alpha0 to Alpha9 26 to 35, the eight named
  // keys 36 to 43, and F1 to F12 44 to 55. A name out of place would make both lookups speak of
  // another key.
  static const std::array<std::string, kKeyCount> names = [] {
    std::array<std::string, kKeyCount> n;
    int i = 0;
    for (char c = 'A'; c <= 'Z'; ++c) n[i++] = std::string(1, c);
    for (int d = 0; d <= 9; ++d) n[i++] = std::string("Alpha").append(std::to_string(d));
    for (const char* s :
         {"UpArrow", "DownArrow", "LeftArrow", "RightArrow", "Space", "Escape", "Enter", "Backspace"}) {
      n[i++] = s;
    }
    for (int f = 1; f <= 12; ++f) n[i++] = std::string("F").append(std::to_string(f));
    return n;
  }();
  return names;
}

// Searched both ways: TypeName finds the name by type, FromJson the type by name. A type with no
// row is written as "?", which FromJson refuses, and renaming a row makes JSON written under the
// old name unreadable.
constexpr std::array<std::pair<InputEventType, const char*>, 16> kTypeNames{{
    {InputEventType::KeyPress, "key_press"},
    {InputEventType::KeyRelease, "key_release"},
    {InputEventType::PointerDown, "pointer_down"},
    {InputEventType::PointerMove, "pointer_move"},
    {InputEventType::PointerUp, "pointer_up"},
    {InputEventType::CancelPointers, "cancel_pointers"},
    {InputEventType::Text, "text"},
    {InputEventType::TextKey, "text_key"},
    {InputEventType::MousePress, "mouse_press"},
    {InputEventType::MouseRelease, "mouse_release"},
    {InputEventType::FocusChanged, "focus_changed"},
    {InputEventType::PauseChanged, "pause_changed"},
    {InputEventType::GamepadPress, "gamepad_press"},
    {InputEventType::GamepadRelease, "gamepad_release"},
    {InputEventType::GamepadAxis, "gamepad_axis"},
    {InputEventType::Scroll, "scroll"},
}};

// The field that carries the on/off value of a focus or pause line.
const char* StateField(InputEventType t) { return t == InputEventType::FocusChanged ? "focused" : "paused"; }

const char* TypeName(InputEventType t) {
  for (const auto& [type, name] : kTypeNames) {
    if (type == t) return name;
  }
  return "?";
}

// Types that carry a finger and a position. Scroll is among them for parsing, though
// DeliverInputEvent makes no finger registry entry for it.
bool IsPointer(InputEventType t) {
  return t == InputEventType::PointerDown || t == InputEventType::PointerMove ||
         t == InputEventType::PointerUp || t == InputEventType::Scroll;
}

// Reads a number field; false with `error` set when missing or not a number.
bool ReadNumber(const nlohmann::json& j, const char* field, double& out, std::string& error) {
  // A const JSON object must not be indexed with a missing key, so the field is looked up with
  // find.
  auto it = j.find(field);
  if (it == j.end() || !it->is_number()) {
    error = std::string("\"") + field + "\" missing or not a number";
    return false;
  }
  out = it->get<double>();
  return true;
}

bool ReadBool(const nlohmann::json& j, const char* field, bool& out, std::string& error) {
  auto it = j.find(field);
  if (it == j.end() || !it->is_boolean()) {
    error = std::string("\"") + field + "\" missing or not true/false";
    return false;
  }
  out = it->get<bool>();
  return true;
}

bool ReadString(const nlohmann::json& j, const char* field, std::string& out, std::string& error) {
  auto it = j.find(field);
  if (it == j.end() || !it->is_string()) {
    error = std::string("\"") + field + "\" missing or not a string";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

}  // namespace

const char* KeyName(Key key) {
  const int i = static_cast<int>(key);
  // The range test also refuses Key::Count, which is one past the last name.
  return i >= 0 && i < kKeyCount ? KeyNames()[i].c_str() : nullptr;
}

// An exact, case-sensitive search: "A" is found, "a" gives nullopt.
std::optional<Key> KeyFromName(std::string_view name) {
  const auto& names = KeyNames();
  for (int i = 0; i < kKeyCount; ++i) {
    if (names[i] == name) return static_cast<Key>(i);
  }
  return std::nullopt;
}

nlohmann::json InputEvent::ToJson() const {
  nlohmann::json j;
  j["frame"] = frame;
  j["type"] = TypeName(type);
  switch (type) {
    case InputEventType::KeyPress:
    case InputEventType::KeyRelease:
      // KeyName returns nullptr outside the enum, and a JSON string cannot be built from that.
      // FromJson refuses "?" as an unknown key.
      j["key"] = KeyName(key) ? KeyName(key) : "?";
      break;
    case InputEventType::PointerDown:
    case InputEventType::PointerMove:
    case InputEventType::PointerUp:
    case InputEventType::Scroll:
      j["finger"] = finger;
      // Widened to double: a float survives the text round trip exactly.
      j["x"] = static_cast<double>(position.x);
      j["y"] = static_cast<double>(position.y);
      if (type == InputEventType::Scroll) j["value"] = static_cast<double>(value);
      break;
    case InputEventType::CancelPointers:
      break;
    case InputEventType::Text:
      j["text"] = text;
      break;
    case InputEventType::TextKey:
      j["key"] = textKey == ui::TextKey::Enter ? "Enter" : "Backspace";
      break;
    case InputEventType::MousePress:
    case InputEventType::MouseRelease:
      j["button"] = MouseButtonName(button) ? MouseButtonName(button) : "?";
      break;
    case InputEventType::FocusChanged:
    case InputEventType::PauseChanged:
      // The same StateField call picks the name here and in FromJson, so the two agree on
      // "focused" or "paused".
      j[StateField(type)] = state;
      break;
    case InputEventType::GamepadPress:
    case InputEventType::GamepadRelease:
      j["button"] = GamepadButtonName(padButton) ? GamepadButtonName(padButton) : "?";
      break;
    case InputEventType::GamepadAxis:
      j["axis"] = GamepadAxisName(padAxis) ? GamepadAxisName(padAxis) : "?";
      j["value"] = static_cast<double>(value);
      break;
  }
  return j;
}

// On failure returns nullopt with the reason in `error`; on success `error` is left as it was, so
// test the result and not the text. Fields the type does not use keep their defaults, and extra
// JSON fields are ignored.
std::optional<InputEvent> InputEvent::FromJson(const nlohmann::json& j, std::string& error) {
  if (!j.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  InputEvent e;
  auto f = j.find("frame");
  // The JSON library parses a plain non-negative integer as unsigned, so 12 passes while -1, 12.0
  // and "12" fail. The type test comes before get, which throws on a value that is not a number.
  if (f == j.end() || !f->is_number_unsigned() || f->get<std::uint64_t>() == 0) {
    error = "\"frame\" missing or not a frame number (1 or more)";
    return std::nullopt;
  }
  e.frame = f->get<std::uint64_t>();
  std::string type;
  if (!ReadString(j, "type", type, error)) return std::nullopt;
  bool known = false;
  for (const auto& [t, name] : kTypeNames) {
    if (type == name) {
      e.type = t;
      known = true;
    }
  }
  // The type must be settled before the branches below, since it decides which fields are
  // required.
  if (!known) {
    error = "unknown type \"" + type + "\"";
    return std::nullopt;
  }
  if (e.type == InputEventType::KeyPress || e.type == InputEventType::KeyRelease) {
    std::string name;
    if (!ReadString(j, "key", name, error)) return std::nullopt;
    auto key = KeyFromName(name);
    if (!key) {
      error = "unknown key \"" + name + "\"";
      return std::nullopt;
    }
    e.key = *key;
  } else if (IsPointer(e.type)) {
    // All three are read as doubles so the range checks see the value before it is narrowed. The
    // finger must also be an integer in the JSON: 2 passes, 2.0 does not.
    double finger = 0, x = 0, y = 0;
    if (!ReadNumber(j, "finger", finger, error) || !ReadNumber(j, "x", x, error) ||
        !ReadNumber(j, "y", y, error)) {
      return std::nullopt;
    }
    // Compared as doubles: a whole number beyond int range must not wrap into a valid finger.
    if (!j.find("finger")->is_number_integer() || finger < 0 || finger > kMaxFinger) {
      error = "\"finger\" is not a whole number from 0 to " + std::to_string(kMaxFinger);
      return std::nullopt;
    }
    for (const auto& [name, v] : {std::pair{"x", x}, std::pair{"y", y}}) {
      // Written as a negated <= because a comparison with NaN is false; a plain > would let NaN
      // through.
      if (!(std::fabs(v) <= kMaxCoordinate)) {  // also NaN
        error = std::string("\"") + name + "\" is not a screen position (at most " +
                std::to_string(static_cast<long>(kMaxCoordinate)) + " pixels either way)";
        return std::nullopt;
      }
    }
    // The casts come after the checks, so the finger fits an int. A position that ToJson widened
    // from float narrows back to the same float.
    e.finger = static_cast<int>(finger);
    e.position = {static_cast<float>(x), static_cast<float>(y)};
    if (e.type == InputEventType::Scroll) {
      double lines = 0;
      if (!ReadNumber(j, "value", lines, error)) return std::nullopt;
      // The limit applies to both wheel directions, and zero is accepted.
      if (!(std::fabs(lines) <= kMaxScrollLines)) {
        error = "\"value\" is not a wheel step (at most " +
                std::to_string(static_cast<int>(kMaxScrollLines)) + " lines either way)";
        return std::nullopt;
      }
      e.value = static_cast<float>(lines);
    }
  } else if (e.type == InputEventType::Text) {
    if (!ReadString(j, "text", e.text, error)) return std::nullopt;
  } else if (e.type == InputEventType::TextKey) {
    std::string name;
    if (!ReadString(j, "key", name, error)) return std::nullopt;
    if (name == "Enter") {
      e.textKey = ui::TextKey::Enter;
    } else if (name == "Backspace") {
      e.textKey = ui::TextKey::Backspace;
    } else {
      error = "unknown text key \"" + name + "\" (Enter or Backspace)";
      return std::nullopt;
    }
  } else if (e.type == InputEventType::MousePress || e.type == InputEventType::MouseRelease) {
    std::string name;
    if (!ReadString(j, "button", name, error)) return std::nullopt;
    auto button = MouseButtonFromName(name);
    if (!button) {
      error = "unknown mouse button \"" + name + "\" (Left, Right or Middle)";
      return std::nullopt;
    }
    e.button = *button;
  } else if (e.type == InputEventType::FocusChanged || e.type == InputEventType::PauseChanged) {
    if (!ReadBool(j, StateField(e.type), e.state, error)) return std::nullopt;
  } else if (e.type == InputEventType::GamepadPress || e.type == InputEventType::GamepadRelease) {
    std::string name;
    if (!ReadString(j, "button", name, error)) return std::nullopt;
    auto button = GamepadButtonFromName(name);
    if (!button) {
      error = "unknown gamepad button \"" + name + "\" (South, East, West, North, Start or Back)";
      return std::nullopt;
    }
    e.padButton = *button;
  } else if (e.type == InputEventType::GamepadAxis) {
    std::string name;
    double value = 0;
    if (!ReadString(j, "axis", name, error) || !ReadNumber(j, "value", value, error)) return std::nullopt;
    auto axis = GamepadAxisFromName(name);
    if (!axis) {
      error = "unknown gamepad axis \"" + name + "\" (LeftX or LeftY)";
      return std::nullopt;
    }
    // A value out of range is refused here, whereas Gamepad::SetAxis would clamp it: 1.2 fails the
    // parse instead of becoming 1.
    if (!(std::fabs(value) <= 1.0)) {  // also NaN
      error = "\"value\" is not a stick position from -1 to 1";
      return std::nullopt;
    }
    e.padAxis = *axis;
    e.value = static_cast<float>(value);
  }
  return e;
}

// Applies the event at once and does not look at `frame`; timing is up to the caller. The first
// switch finishes the events that need no event system and returns true. Pointer events leave it
// with the finger registry updated, and text and scroll events pass through its default to the
// second switch.
bool DeliverInputEvent(const InputEvent& e) {
  switch (e.type) {
    case InputEventType::KeyPress:
      Keyboard::Press(e.key);
      return true;
    case InputEventType::KeyRelease:
      Keyboard::Release(e.key);
      return true;
    case InputEventType::MousePress:
      Mouse::Press(e.button);
      return true;
    case InputEventType::MouseRelease:
      Mouse::Release(e.button);
      return true;
    case InputEventType::FocusChanged:
      Application::SetFocused(e.state);
      return true;
    case InputEventType::PauseChanged:
      Application::SetPaused(e.state);
      return true;
    case InputEventType::GamepadPress:
      Gamepad::Press(e.padButton);
      return true;
    case InputEventType::GamepadRelease:
      Gamepad::Release(e.padButton);
      return true;
    case InputEventType::GamepadAxis:
      Gamepad::SetAxis(e.padAxis, e.value);
      return true;
    // The event system feeds the finger registry too; this keeps it right when there is none.
    case InputEventType::PointerDown:
      // Registering the finger twice does no harm: a second BeginTouch only sets the position
      // again, and a second EndTouch finds nothing to erase.
      Input::BeginTouch(e.finger, e.position);
      break;
    case InputEventType::PointerMove:
      Input::MoveTouch(e.finger, e.position);
      break;
    case InputEventType::PointerUp:
      Input::EndTouch(e.finger);
      break;
    case InputEventType::CancelPointers:
      Input::Reset();
      break;
    default:
      break;
  }
  ui::EventSystem* es = ui::EventSystem::Current();
  // False means that no event system took the event, yet a pointer event has already changed the
  // finger registry by then.
  if (!es) {
    Log::Error(std::string("Input: no event system to take a ") + TypeName(e.type) + " event");
    return false;
  }
  switch (e.type) {
    case InputEventType::PointerDown:
      es->PointerDown(e.finger, e.position);
      break;
    case InputEventType::PointerMove:
      es->PointerMove(e.finger, e.position);
      break;
    case InputEventType::PointerUp:
      // The finger has left the registry by now, so the lift position is passed along;
      // Input::TouchPosition no longer gives it.
      es->PointerUp(e.finger, e.position);
      break;
    case InputEventType::CancelPointers:
      es->CancelPointers();
      break;
    case InputEventType::Text:
      es->SubmitText(e.text);
      break;
    case InputEventType::TextKey:
      es->SubmitKey(e.textKey);
      break;
    case InputEventType::Scroll:
      // The wheel step goes in as the vertical part with 0 across. The event's finger is parsed
      // but not passed on.
      es->Scroll(e.position, {0, e.value});
      break;
    default:
      break;
  }
  return true;
}

}  // namespace engine
