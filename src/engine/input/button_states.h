#pragma once
// Held flags and frame-stamped edges of a set of buttons (keys, mouse buttons). An edge fed between
// frames N-1 and N reads true for frame N only; a repeat while held, or a release of a button not
// held, makes no edge. Indices outside 0 … N-1 read as up and are ignored.
#include <cstdint>

#include "engine/core/time.h"

namespace engine {

template <int N>
class ButtonStates {
 public:
  void Press(int i) {
    if (!Valid(i) || held_[i]) return;
    held_[i] = true;
    downFrame_[i] = NextFrame();
  }
  void Release(int i) {
    if (!Valid(i) || !held_[i]) return;
    held_[i] = false;
    upFrame_[i] = NextFrame();
  }
  bool Held(int i) const { return Valid(i) && held_[i]; }
  bool Down(int i) const { return Valid(i) && IsThisFrame(downFrame_[i]); }
  bool Up(int i) const { return Valid(i) && IsThisFrame(upFrame_[i]); }
  void Reset() { *this = ButtonStates(); }

 private:
  static bool Valid(int i) { return i >= 0 && i < N; }
  // Edges fed now belong to the frame that starts next.
  static std::uint64_t NextFrame() { return Time::frameCount() + 1; }
  static bool IsThisFrame(std::uint64_t stamp) { return stamp != 0 && stamp == Time::frameCount(); }

  bool held_[N] = {};
  // Frame number at which the edge reads true; 0 for none (frames are numbered from 1).
  std::uint64_t downFrame_[N] = {};
  std::uint64_t upFrame_[N] = {};
};

}  // namespace engine
