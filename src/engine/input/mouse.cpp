#include "engine/input/mouse.h"

namespace engine {

namespace {
constexpr const char* kNames[] = {"Left", "Right", "Middle"};
}  // namespace

void Mouse::Press(MouseButton button) { buttons_.Press(static_cast<int>(button)); }

void Mouse::Release(MouseButton button) { buttons_.Release(static_cast<int>(button)); }

bool Mouse::GetButton(MouseButton button) { return buttons_.Held(static_cast<int>(button)); }

bool Mouse::GetButtonDown(MouseButton button) { return buttons_.Down(static_cast<int>(button)); }

bool Mouse::GetButtonUp(MouseButton button) { return buttons_.Up(static_cast<int>(button)); }

void Mouse::Reset() { buttons_.Reset(); }

const char* MouseButtonName(MouseButton button) {
  const int i = static_cast<int>(button);
  return i >= 0 && i < static_cast<int>(MouseButton::Count) ? kNames[i] : nullptr;
}

std::optional<MouseButton> MouseButtonFromName(std::string_view name) {
  for (int i = 0; i < static_cast<int>(MouseButton::Count); ++i) {
    if (name == kNames[i]) return static_cast<MouseButton>(i);
  }
  return std::nullopt;
}

}  // namespace engine
