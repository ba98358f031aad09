#pragma once
// Polled input beyond single keys: the raw movement axes of the keyboard, and where each finger that
// is down is now (screen pixels, origin bottom-left). The finger registry is fed by every pointer
// event before the UI dispatches it, so a component can follow a finger it saw land. The current
// runtime's, as the keyboard is.
#include <string_view>

#include "engine/math/vector.h"

namespace engine {

class Input {
 public:
  /// "Horizontal": right (RightArrow or D) minus left (LeftArrow or A); "Vertical": up (UpArrow or W)
  /// minus down (DownArrow or S). Reads -1, 0 or 1 with no smoothing, so replays stay exact; opposite
  /// keys held together cancel. Any other name reads 0 and is logged once per name.
  static float GetAxisRaw(std::string_view axisName);

  /// Fingers down now.
  static int touchCount();
  /// The id of the index-th finger down, in the order they landed; -1 out of range.
  static int TouchFinger(int index);
  /// Where the finger is now; false (out untouched) when it is not down.
  static bool TouchPosition(int finger, Vector2& out);

  // Fed by the platform's pointer events (through the event system or the replayer).
  /// A finger landed; one already down just moves there.
  static void BeginTouch(int finger, Vector2 position);
  /// Ignored for a finger that is not down.
  static void MoveTouch(int finger, Vector2 position);
  static void EndTouch(int finger);
  /// Every finger lifted (pointers cancelled, focus lost, tests).
  static void Reset();

 private:
  static Vector2* Find(int finger);
};

}  // namespace engine
