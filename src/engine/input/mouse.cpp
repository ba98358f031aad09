#include "engine/input/mouse.h"

#include "engine/core/time.h"

namespace engine {

namespace {
constexpr const char* kNames[] = {"Left", "Right", "Middle"};
std::uint64_t NextFrame() { return Time::frameCount() + 1; }
bool IsThisFrame(std::uint64_t stamp) { return stamp != 0 && stamp == Time::frameCount(); }
}  // namespace

void Mouse::Press(MouseButton button) {
  if (!Valid(button)) return;
  const int i = static_cast<int>(button);
  if (held_[i]) return;
  held_[i] = true;
  downFrame_[i] = NextFrame();
}

void Mouse::Release(MouseButton button) {
  if (!Valid(button)) return;
  const int i = static_cast<int>(button);
  if (!held_[i]) return;
  held_[i] = false;
  upFrame_[i] = NextFrame();
}

bool Mouse::GetButton(MouseButton button) { return Valid(button) && held_[static_cast<int>(button)]; }

bool Mouse::GetButtonDown(MouseButton button) {
  return Valid(button) && IsThisFrame(downFrame_[static_cast<int>(button)]);
}

bool Mouse::GetButtonUp(MouseButton button) {
  return Valid(button) && IsThisFrame(upFrame_[static_cast<int>(button)]);
}

void Mouse::Reset() {
  for (int i = 0; i < kCount; ++i) {
    held_[i] = false;
    downFrame_[i] = 0;
    upFrame_[i] = 0;
  }
}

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
