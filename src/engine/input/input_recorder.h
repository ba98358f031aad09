#pragma once
// Routes live input to the keyboard, the mouse, the app's focus and pause and the event system, and
// writes each event as one JSON line with the frame that will see it. Feed it between frames, as the
// platform layer does; each line is flushed at once so a crash keeps what was played. When no file is
// open it only delivers.
#include <fstream>
#include <string>
#include <string_view>

#include "engine/input/input_event.h"

namespace engine {

class InputRecorder {
 public:
  InputRecorder() = default;
  ~InputRecorder() { Close(); }
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  /// Starts a new file (an existing one is replaced). False, with an error line naming it, when it
  /// cannot be written.
  bool Open(const std::string& path);
  void Close();
  bool isOpen() const { return out_.is_open(); }
  /// Lines written since Open.
  int lineCount() const { return lines_; }

  void RecordKeyPress(Key key);
  void RecordKeyRelease(Key key);
  void RecordPointerDown(int finger, Vector2 screenPos);
  void RecordPointerMove(int finger, Vector2 screenPos);
  void RecordPointerUp(int finger, Vector2 screenPos);
  void RecordCancelPointers();
  /// The mouse wheel at `screenPos`: `lines` positive away from the user.
  void RecordScroll(Vector2 screenPos, float lines);
  void RecordText(std::string_view utf8);
  void RecordTextKey(ui::TextKey key);
  void RecordMousePress(MouseButton button);
  void RecordMouseRelease(MouseButton button);
  void RecordFocusChanged(bool focused);
  void RecordPauseChanged(bool paused);
  void RecordGamepadPress(GamepadButton button);
  void RecordGamepadRelease(GamepadButton button);
  void RecordGamepadAxis(GamepadAxis axis, float value);

  /// Stamps `e.frame` with the next frame, delivers it and writes it.
  void Record(InputEvent e);

 private:
  std::ofstream out_;
  std::string path_;
  int lines_ = 0;
};

}  // namespace engine
