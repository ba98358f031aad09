/*
 * Translates SDL events into calls on the input recorder; only device presence, the screen size
 * and the quit flag are set directly. Pump drains SDL's queue and Handle sends each event to the
 * method for its kind. The mouse, finger, gamepad and stick members remember what is down or open,
 * so repeated or stray events do not produce unmatched presses and releases. Losing focus or being
 * paused first lets go of held pointers, then records the change.
 */
#include "engine/platform/sdl_events.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/input/input_recorder.h"
#include "engine/input/mouse.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/platform/window.h"
#include "engine/ui/event_system.h"

namespace engine {

// The range cases count from the first key of each run, so Key must list A to Z and F1 to F12
// without gaps in SDL's order: the scancode of D gives Key::A + 3. Keys without a counterpart give
// nullopt.
std::optional<Key> KeyForScancode(int scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (scancode - SDL_SCANCODE_A));
  // SDL orders the top row 1..9, then 0.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return DigitKey(scancode - SDL_SCANCODE_1 + 1);
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (scancode - SDL_SCANCODE_F1));
  switch (scancode) {
    case SDL_SCANCODE_0:
      return Key::Alpha0;
    case SDL_SCANCODE_UP:
      return Key::UpArrow;
    case SDL_SCANCODE_DOWN:
      return Key::DownArrow;
    case SDL_SCANCODE_LEFT:
      return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return Key::RightArrow;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Enter;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    default:
      return std::nullopt;
  }
}

namespace {

std::optional<MouseButton> ButtonOf(std::uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
      return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
      return MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

// Typing reaches only what is selected; with nothing selected it would just fill recordings.
bool SomethingToTypeInto() {
  const ui::EventSystem* es = ui::EventSystem::Current();
  return es && es->selected();
}

// The left mouse button acts as pointer 0. Touches are numbered from 1, so the two cannot collide.
constexpr int kMouseFinger = 0;

// Maps by place on the pad, with SDL's A as the bottom button. Shoulder buttons, the d-pad and
// stick clicks have no counterpart and give nullopt.
std::optional<GamepadButton> ButtonForController(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return GamepadButton::South;
    case SDL_CONTROLLER_BUTTON_B:
      return GamepadButton::East;
    case SDL_CONTROLLER_BUTTON_X:
      return GamepadButton::West;
    case SDL_CONTROLLER_BUTTON_Y:
      return GamepadButton::North;
    case SDL_CONTROLLER_BUTTON_START:
      return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_BACK:
      return GamepadButton::Back;
    default:
      return std::nullopt;
  }
}

}  // namespace

SdlEvents::SdlEvents(InputRecorder& input, Window* window) : input_(input), window_(window) {
  const char* platform = SDL_GetPlatform();
  const bool phone = std::strcmp(platform, "Android") == 0 || std::strcmp(platform, "iOS") == 0;
  // A phone or a run without a window starts with no keyboard; the first key press turns it on in
  // OnKey.
  keyboard_ = window_ && !phone;
  if (keyboard_) Keyboard::SetPresent(true);
  if (window_) SyncScreenSize(window_->drawableWidth(), window_->drawableHeight());
  // Gamepads are a window's: tests feed their events without opening devices.
  if (window_) {
    // SDL counts subsystem starts, so the result is kept and the destructor undoes only a start
    // that succeeded.
    gamepadSystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!gamepadSystem_) Log::Warning(std::string("SdlEvents: no gamepads (") + SDL_GetError() + ")");
  }
}

SdlEvents::~SdlEvents() {
  // Pads are closed before the subsystem shuts down, since their handles are of no use afterwards.
  for (auto& [id, pad] : gamepads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  if (gamepadSystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlEvents::Pump() {
  // Presence is stated again on each pump, so clearing it elsewhere lasts only until the next one.
  if (keyboard_) Keyboard::SetPresent(true);
  if (!gamepads_.empty()) Gamepad::SetPresent(true);
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
}

// Turns window coordinates (y down) into drawable pixels (y up), which differ on high-density
// displays. In a 400 x 300 window with an 800 x 600 drawable, (100, 50) becomes (200, 500).
// Without a window the input is taken as pixels already, and a zero window size falls back to
// scale 1 instead of dividing by zero.
Vector2 SdlEvents::FromWindow(float x, float y) const {
  if (!window_) return {x, static_cast<float>(Screen::height()) - y};
  const float sx = window_->width() > 0 ? static_cast<float>(window_->drawableWidth()) / window_->width() : 1;
  const float sy =
      window_->height() > 0 ? static_cast<float>(window_->drawableHeight()) / window_->height() : 1;
  return {x * sx, static_cast<float>(window_->drawableHeight()) - y * sy};
}

// Finger positions come as fractions of the window with y down: (0.25, 0.25) on 800 x 600 becomes
// (200, 450).
Vector2 SdlEvents::FromNormalised(float x, float y) const {
  const float w = static_cast<float>(window_ ? window_->drawableWidth() : Screen::width());
  const float h = static_cast<float>(window_ ? window_->drawableHeight() : Screen::height());
  return {x * w, (1 - y) * h};
}

void SdlEvents::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      quit_ = true;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      OnKey(e, e.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTINPUT:
      if (SomethingToTypeInto()) input_.RecordText(e.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      OnMouseButton(e, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    // Motion counts only while the left button holds pointer 0 down, so hovering is not recorded.
    case SDL_MOUSEMOTION:
      // Touches arrive as fingers too; the mouse copies SDL makes of them are skipped.
      if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
        input_.RecordPointerMove(kMouseFinger,
                                 FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      float lines = e.wheel.preciseY;
      // A flipped wheel reports the opposite sign; undoing that makes 1.5 lines into -1.5, so the
      // direction no longer depends on the system's scroll setting.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) lines = -lines;
      int x = 0, y = 0;
      // The position is where SDL has the mouse at handling time, in window coordinates like the
      // button events.
      SDL_GetMouseState(&x, &y);
      if (lines != 0) input_.RecordScroll(FromWindow(static_cast<float>(x), static_cast<float>(y)), lines);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      OnFinger(e);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      OnGamepadDevice(e);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      OnGamepadButton(e, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      OnGamepadAxis(e);
      break;
    case SDL_WINDOWEVENT:
      OnWindow(e);
      break;
    // Both events of the pair lead here; the second leaves the flag as it was.
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      background_ = true;
      UpdatePaused();
      break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      background_ = false;
      UpdatePaused();
      break;
    default:
      break;
  }
}

void SdlEvents::OnKey(const SDL_Event& e, bool down) {
  const int scancode = e.key.keysym.scancode;
  const std::optional<Key> key = KeyForScancode(scancode);
  if (down) {
    keyboard_ = true;
    Keyboard::SetPresent(true);
    // SDL repeats key-down while a key is held; only the first one is a press. Unmapped keys have
    // an empty optional and also fail the comparisons below.
    if (key && !e.key.repeat) input_.RecordKeyPress(*key);
    // Held backspace keeps deleting, as in any text box.
    if (key == Key::Backspace && SomethingToTypeInto()) input_.RecordTextKey(ui::TextKey::Backspace);
    // Unlike backspace, a held Enter counts once, so one press cannot submit repeatedly.
    if (key == Key::Enter && !e.key.repeat && SomethingToTypeInto()) input_.RecordTextKey(ui::TextKey::Enter);
  } else if (key && Keyboard::GetKey(*key)) {
    // Reached only for a key that is held, so a release whose press was not seen is dropped.
    input_.RecordKeyRelease(*key);
  }
}

void SdlEvents::OnGamepadDevice(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    // `which` is a device index here, an instance id everywhere else.
    if (!gamepadSystem_) return;
    SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
    if (!pad) {
      Log::Warning(std::string("SdlEvents: a gamepad could not be opened (") + SDL_GetError() + ")");
      return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // SDL counts how often a pad is opened. Closing a duplicate undoes just the open above, and
    // the handle already in the list stays valid.
    for (const auto& [known, open] : gamepads_) {
      if (known == id) {
        SDL_GameControllerClose(pad);  // the same pad announced twice
        return;
      }
    }
    gamepads_.emplace_back(id, pad);
    Gamepad::SetPresent(true);
    Log::Info(std::string("Gamepad connected: ") +
              (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
    return;
  }
  auto it = std::find_if(gamepads_.begin(), gamepads_.end(),
                         [&](const auto& entry) { return entry.first == e.cdevice.which; });
  if (it == gamepads_.end()) return;
  SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
  gamepads_.erase(it);
  // All pads feed one shared gamepad state, so it is reset only when the last pad goes.
  if (!gamepads_.empty()) return;
  // Unplugged mid-ride: nothing stays held and the stick lets go.
  for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b) {
    if (Gamepad::GetButton(static_cast<GamepadButton>(b)))
      input_.RecordGamepadRelease(static_cast<GamepadButton>(b));
  }
  for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a) {
    // stick_ holds the last recorded value, so an axis already at rest adds nothing to the
    // recording. Zeroing it lets the next pad start from a known state.
    if (stick_[static_cast<std::size_t>(a)] != 0) input_.RecordGamepadAxis(static_cast<GamepadAxis>(a), 0);
    stick_[static_cast<std::size_t>(a)] = 0;
  }
  Gamepad::SetPresent(false);
  Log::Info("Gamepad disconnected");
}

void SdlEvents::OnGamepadButton(const SDL_Event& e, bool down) {
  const std::optional<GamepadButton> button = ButtonForController(e.cbutton.button);
  if (!button) return;
  Gamepad::SetPresent(true);
  if (down) {
    // A press is recorded only if the shared state does not already hold that button, as when two
    // pads press the same one.
    if (!Gamepad::GetButton(*button)) input_.RecordGamepadPress(*button);
  } else if (Gamepad::GetButton(*button)) {
    input_.RecordGamepadRelease(*button);
  }
}

void SdlEvents::OnGamepadAxis(const SDL_Event& e) {
  GamepadAxis axis;
  float sign = 1;
  if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
    axis = GamepadAxis::LeftX;
  } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
    axis = GamepadAxis::LeftY;
    sign = -1;  // SDL's y grows downward
  } else {
    // Only the left stick is read; the right stick and the triggers end here.
    return;
  }
  Gamepad::SetPresent(true);
  // SDL's range is lopsided: -32768 / 32767 falls just below -1, which the clamp catches.
  const float raw = std::clamp(sign * static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
  // Steps of a hundredth keep stick jitter out of the recording: 16384 becomes 0.5, and 16400
  // gives the same value and is dropped below.
  const float value = std::round(raw * 100.0f) / 100.0f;
  float& last = stick_[static_cast<std::size_t>(axis)];
  if (value == last) return;
  last = value;
  input_.RecordGamepadAxis(axis, value);
}

void SdlEvents::OnMouseButton(const SDL_Event& e, bool down) {
  if (e.button.which == SDL_TOUCH_MOUSEID) return;
  const std::optional<MouseButton> button = ButtonOf(e.button.button);
  if (!button) return;
  const Vector2 at = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
  if (down) {
    // Each mapped button is recorded as a mouse button, but only the left one also drives pointer
    // 0, with mouseDown_ as its own memory.
    if (!Mouse::GetButton(*button)) input_.RecordMousePress(*button);
    if (*button == MouseButton::Left && !mouseDown_) {
      mouseDown_ = true;
      input_.RecordPointerDown(kMouseFinger, at);
    }
  } else {
    if (Mouse::GetButton(*button)) input_.RecordMouseRelease(*button);
    // ReleasePointers clears mouseDown_, so a button-up that arrives after focus was lost does not
    // end a pointer that was already cancelled.
    if (*button == MouseButton::Left && mouseDown_) {
      mouseDown_ = false;
      input_.RecordPointerUp(kMouseFinger, at);
    }
  }
}

void SdlEvents::OnFinger(const SDL_Event& e) {
  // SDL can make touches out of mouse clicks; the mouse is handled as itself.
  if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
  const std::int64_t id = e.tfinger.fingerId;
  auto it = std::find_if(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.first == id; });
  const Vector2 at = FromNormalised(e.tfinger.x, e.tfinger.y);
  if (e.type == SDL_FINGERDOWN) {
    // A second down for a finger already tracked becomes a move, which keeps one down for each up.
    if (it != fingers_.end()) {
      input_.RecordPointerMove(it->second, at);
      return;
    }
    // The lowest free number, so ids stay small and a lifted finger's number is reused.
    int finger = kMouseFinger + 1;
    // With 1 and 3 in use, a new finger gets 2.
    while (
        std::any_of(fingers_.begin(), fingers_.end(), [finger](const auto& f) { return f.second == finger; }))
      ++finger;
    fingers_.emplace_back(id, finger);
    input_.RecordPointerDown(finger, at);
  } else if (it == fingers_.end()) {
    return;  // it landed before we were listening
  } else if (e.type == SDL_FINGERMOTION) {
    input_.RecordPointerMove(it->second, at);
  } else {
    // Copied out first, because the erase invalidates the iterator.
    const int finger = it->second;
    fingers_.erase(it);
    input_.RecordPointerUp(finger, at);
  }
}

void SdlEvents::OnWindow(const SDL_Event& e) {
  switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      SetFocused(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      SetFocused(false);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimised_ = true;
      UpdatePaused();
      break;
    case SDL_WINDOWEVENT_RESTORED:
    // A maximised window is visible again, so it ends the minimised state just as a restore does.
    case SDL_WINDOWEVENT_MAXIMIZED:
      minimised_ = false;
      UpdatePaused();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // The event carries the window's size, which serves only when there is no window to ask for
      // its drawable size in pixels.
      SyncScreenSize(e.window.data1, e.window.data2);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      quit_ = true;
      break;
    default:
      break;
  }
}

void SdlEvents::SetFocused(bool focused) {
  // Pointers are let go before the focus change is recorded, so the recording holds the cancel
  // ahead of the loss.
  if (!focused) ReleasePointers();
  if (Application::isFocused() != focused) input_.RecordFocusChanged(focused);
}

void SdlEvents::UpdatePaused() {
  // The two causes are kept apart: returning to the foreground while still minimised leaves the
  // app paused.
  const bool paused = minimised_ || background_;
  if (paused) ReleasePointers();
  if (Application::isPaused() != paused) input_.RecordPauseChanged(paused);
}

// Fingers and buttons held when the app loses the user would otherwise stay down for good.
void SdlEvents::ReleasePointers() {
  // One cancel covers the mouse pointer and all fingers. With both records then emptied, later
  // moves and lifts of those pointers find no match and are ignored.
  if (mouseDown_ || !fingers_.empty()) input_.RecordCancelPointers();
  mouseDown_ = false;
  fingers_.clear();
  // Mouse buttons are state of their own, which the pointer cancel is not relied on to clear, so
  // each held one gets its release.
  for (MouseButton b : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
    if (Mouse::GetButton(b)) input_.RecordMouseRelease(b);
  }
}

void SdlEvents::SyncScreenSize(int fallbackWidth, int fallbackHeight) {
  const int w = window_ ? window_->drawableWidth() : fallbackWidth;
  const int h = window_ ? window_->drawableHeight() : fallbackHeight;
  // A zero size, as a hidden window may report, is skipped here, so the last usable size stays and
  // SetSize logs no error.
  if (w > 0 && h > 0 && (w != Screen::width() || h != Screen::height())) Screen::SetSize(w, h);
}

}  // namespace engine
