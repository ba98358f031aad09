#include "engine/input/keyboard.h"

namespace engine {

void Keyboard::Press(Key key) { keys_.Press(static_cast<int>(key)); }

void Keyboard::Release(Key key) { keys_.Release(static_cast<int>(key)); }

bool Keyboard::GetKey(Key key) { return keys_.Held(static_cast<int>(key)); }

bool Keyboard::GetKeyDown(Key key) { return keys_.Down(static_cast<int>(key)); }

bool Keyboard::GetKeyUp(Key key) { return keys_.Up(static_cast<int>(key)); }

void Keyboard::Reset() { keys_.Reset(); }

}  // namespace engine
