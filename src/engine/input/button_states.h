#pragma once
// Held flags and frame-stamped edges of a set of buttons (keys, mouse buttons). An edge fed between
// frames N-1 and N reads true for frame N only; a repeat while held, or a release of a button not
// held, makes no edge. Indices outside 0 … N-1 read as up and are ignored. `frame` is the frame count
// of the runtime that owns the buttons.
#include <cstdint>

namespace engine {

template <int N>
class ButtonStates {
 public:
  void Press(int i, std::uint64_t frame) {
    if (!Valid(i) || held_[i]) return;
    held_[i] = true;
    downFrame_[i] = frame + 1;
  }
  void Release(int i, std::uint64_t frame) {
    if (!Valid(i) || !held_[i]) return;
    held_[i] = false;
    upFrame_[i] = frame + 1;
  }
  bool Held(int i) const { return Valid(i) && held_[i]; }
  bool Down(int i, std::uint64_t frame) const { return Valid(i) && IsThisFrame(downFrame_[i], frame); }
  bool Up(int i, std::uint64_t frame) const { return Valid(i) && IsThisFrame(upFrame_[i], frame); }
  void Reset() { *this = ButtonStates(); }

 private:
  static bool Valid(int i) { return i >= 0 && i < N; }
  // Edges fed now belong to the frame that starts next.
  static bool IsThisFrame(std::uint64_t stamp, std::uint64_t frame) { return stamp != 0 && stamp == frame; }

  bool held_[N] = {};
  // Frame number at which the edge reads true; 0 for none (frames are numbered from 1).
  std::uint64_t downFrame_[N] = {};
  std::uint64_t upFrame_[N] = {};
};

}  // namespace engine
