#pragma once
// The state of one named on-screen button as the input manager sees it. The two edges last until
// the input manager's late tick.
struct InputData {
  /// Held this frame.
  bool IsPressing = false;
  /// Released this frame.
  bool IsPressUp = false;
  /// Pressed this frame.
  bool IsPressDown = false;
};
