/*
 * Turns each live input call into an InputEvent, passes it on to the game and, while a file is
 * open, appends it as a line of JSON. The Record* methods fill in a type and its payload, and all
 * of them end in Record, which stamps, delivers and writes in that order. Open and Close decide
 * just whether the writing step happens, so the game reacts to input the same way with or without
 * a file.
 */
#include "engine/input/input_recorder.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

// A failed open leaves path_ and lines_ as they were, so lineCount() still tells of the previous
// file.
bool InputRecorder::Open(const std::string& path) {
  Close();
  out_.open(path, std::ios::out | std::ios::trunc);
  if (!out_) {
    Log::Error("InputRecorder: cannot write " + path);
    return false;
  }
  path_ = path;
  lines_ = 0;
  return true;
}

void InputRecorder::Close() {
  if (out_.is_open()) out_.close();
}

void InputRecorder::Record(InputEvent e) {
  // Input fed while the frame count is 11 is stamped 12, the first frame able to see it.
  e.frame = Time::frameCount() + 1;
  DeliverInputEvent(e);
  if (!out_.is_open()) return;
  out_ << e.ToJson().dump() << '\n';
  // The stream buffers, so without the flush a full disk could go unnoticed until some later
  // event; here the check below speaks for this very line.
  out_.flush();
  if (!out_) {
    Log::Error("InputRecorder: writing " + path_ + " failed at line " + std::to_string(lines_ + 1) +
               "; recording stopped");
    // With the file closed, later calls return at the is_open() test: input still arrives, and the
    // error is logged once rather than per event.
    out_.close();
    return;
  }
  ++lines_;
}

namespace {
InputEvent Make(InputEventType type) {
  InputEvent e;
  e.type = type;
  return e;
}
InputEvent MakePointer(InputEventType type, int finger, Vector2 p) {
  InputEvent e = Make(type);
  e.finger = finger;
  e.position = p;
  return e;
}
}  // namespace

void InputRecorder::RecordKeyPress(Key key) {
  InputEvent e = Make(InputEventType::KeyPress);
  e.key = key;
  Record(std::move(e));
}
void InputRecorder::RecordKeyRelease(Key key) {
  InputEvent e = Make(InputEventType::KeyRelease);
  e.key = key;
  Record(std::move(e));
}
void InputRecorder::RecordPointerDown(int finger, Vector2 p) {
  Record(MakePointer(InputEventType::PointerDown, finger, p));
}
void InputRecorder::RecordPointerMove(int finger, Vector2 p) {
  Record(MakePointer(InputEventType::PointerMove, finger, p));
}
void InputRecorder::RecordPointerUp(int finger, Vector2 p) {
  Record(MakePointer(InputEventType::PointerUp, finger, p));
}
// The wheel has no finger of its own, so it goes out as finger 0, the mouse.
void InputRecorder::RecordScroll(Vector2 p, float lines) {
  InputEvent e = MakePointer(InputEventType::Scroll, 0, p);
  e.value = lines;
  Record(std::move(e));
}
void InputRecorder::RecordCancelPointers() { Record(Make(InputEventType::CancelPointers)); }
void InputRecorder::RecordText(std::string_view utf8) {
  InputEvent e = Make(InputEventType::Text);
  // The event takes its own copy, so the caller's buffer need not outlive the call.
  e.text = std::string(utf8);
  Record(std::move(e));
}
void InputRecorder::RecordTextKey(ui::TextKey key) {
  InputEvent e = Make(InputEventType::TextKey);
  e.textKey = key;
  Record(std::move(e));
}

void InputRecorder::RecordMousePress(MouseButton button) {
  InputEvent e = Make(InputEventType::MousePress);
  e.button = button;
  Record(std::move(e));
}
void InputRecorder::RecordMouseRelease(MouseButton button) {
  InputEvent e = Make(InputEventType::MouseRelease);
  e.button = button;
  Record(std::move(e));
}
void InputRecorder::RecordFocusChanged(bool focused) {
  InputEvent e = Make(InputEventType::FocusChanged);
  e.state = focused;
  Record(std::move(e));
}
void InputRecorder::RecordPauseChanged(bool paused) {
  InputEvent e = Make(InputEventType::PauseChanged);
  e.state = paused;
  Record(std::move(e));
}

void InputRecorder::RecordGamepadPress(GamepadButton button) {
  InputEvent e = Make(InputEventType::GamepadPress);
  e.padButton = button;
  Record(std::move(e));
}

void InputRecorder::RecordGamepadRelease(GamepadButton button) {
  InputEvent e = Make(InputEventType::GamepadRelease);
  e.padButton = button;
  Record(std::move(e));
}

void InputRecorder::RecordGamepadAxis(GamepadAxis axis, float value) {
  InputEvent e = Make(InputEventType::GamepadAxis);
  e.padAxis = axis;
  e.value = value;
  Record(std::move(e));
}

}  // namespace engine
