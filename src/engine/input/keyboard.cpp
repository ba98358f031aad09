#include "engine/input/keyboard.h"

#include "engine/core/time.h"

namespace engine {

namespace {
// Edges fed now belong to the frame that starts next.
std::uint64_t NextFrame() { return Time::frameCount() + 1; }
bool IsThisFrame(std::uint64_t stamp) { return stamp != 0 && stamp == Time::frameCount(); }
}  // namespace

void Keyboard::Press(Key key) {
  if (!Valid(key)) return;
  const int i = static_cast<int>(key);
  if (held_[i]) return;
  held_[i] = true;
  downFrame_[i] = NextFrame();
}

void Keyboard::Release(Key key) {
  if (!Valid(key)) return;
  const int i = static_cast<int>(key);
  if (!held_[i]) return;
  held_[i] = false;
  upFrame_[i] = NextFrame();
}

bool Keyboard::GetKey(Key key) { return Valid(key) && held_[static_cast<int>(key)]; }

bool Keyboard::GetKeyDown(Key key) { return Valid(key) && IsThisFrame(downFrame_[static_cast<int>(key)]); }

bool Keyboard::GetKeyUp(Key key) { return Valid(key) && IsThisFrame(upFrame_[static_cast<int>(key)]); }

void Keyboard::Reset() {
  for (int i = 0; i < kCount; ++i) {
    held_[i] = false;
    downFrame_[i] = 0;
    upFrame_[i] = 0;
  }
}

}  // namespace engine
