#pragma once
// A hardware keyboard: held keys and this frame's edges, fed by the platform layer (or tests).
//
// Press/Release between two frames are seen by the frame that follows: an edge is stamped with the
// next frame number and reads true only while the host's frame count equals it, so no per-frame
// clearing is needed and a frame nobody polls loses nothing it should keep. An edge fed during a
// frame is seen by the next one. The state is the current runtime's (nothing held, no keyboard, in a
// new one; with no runtime keys read as up and presses are dropped); Reset() clears it (focus loss).
#include <cstdint>

namespace engine {

// clang-format off
enum class Key : std::uint8_t {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  Space, Escape, Enter, Backspace,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};
// clang-format on

/// The top-row digit key for 0..9.
constexpr Key DigitKey(int digit) { return static_cast<Key>(static_cast<int>(Key::Alpha0) + digit); }

class Keyboard {
 public:
  /// A key went down. Repeats while it is held make no new edge.
  static void Press(Key key);
  /// A key came up. Ignored when it was not held.
  static void Release(Key key);

  /// Held now.
  static bool GetKey(Key key);
  /// Went down in this frame.
  static bool GetKeyDown(Key key);
  /// Came up in this frame.
  static bool GetKeyUp(Key key);

  /// Whether a hardware keyboard exists; development shortcuts act only then. False until the app
  /// (or a test) says otherwise, so a headless run never reacts to keys.
  static bool present();
  static void SetPresent(bool present);

  /// Nothing held, no edges.
  static void Reset();
};

}  // namespace engine
