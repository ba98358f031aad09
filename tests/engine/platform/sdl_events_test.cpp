// SDL's events, made by hand, reach the keyboard, the mouse, the pointer events, typing, focus, pause
// and the screen size as the platform layer should pass them on, and each one is recorded.
#include "engine/platform/sdl_events.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/input/input_recorder.h"
#include "engine/input/mouse.h"
#include "engine/platform/application.h"
#include "engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

// Text and keys go into one string, so their relative order shows. A backspace is written as a
// mark and removes nothing.
class TypingProbe final : public Component, public ITextInputHandler {
 public:
  std::string text;
  void OnTextInput(std::string_view utf8) override { text += utf8; }
  void OnTextKey(TextKey key) override { text += key == TextKey::Enter ? "<enter>" : "<bs>"; }
};

// Only the scancode is filled in and the keycode stays zero, so these tests pass only if keys are
// read by position on the keyboard, not by layout.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}
// SDL sets `which` to SDL_TOUCH_MOUSEID on mouse events it makes from touches; the default 0
// stands for a real mouse.
SDL_Event MouseButtonEvent(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}
SDL_Event MouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
// SDL gives finger positions as fractions of the window from 0 to 1 with y down, unlike the mouse
// events above, which use window points.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
// For a size change, data1 is the width and data2 the height.
SDL_Event WindowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.data1 = data1;
  e.window.data2 = data2;
  return e;
}
SDL_Event TextEvent(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // Copies at most one byte less than the buffer holds. The zeroed event supplies the terminator,
  // and longer text is cut, possibly inside a UTF-8 character.
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

SDL_Event PadButton(Uint32 type, Uint8 button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.button = button;
  return e;
}
SDL_Event PadAxis(Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

// A 720 x 1280 screen without a window: window points map 1:1, y flipped.
class SdlEventsTest : public UiTest {
 protected:
  SdlEventsTest() { recorder.Open(path); }
  ~SdlEventsTest() override {
    // Closed before the file is removed, so that the recorder no longer holds it open.
    recorder.Close();
    std::remove(path.c_str());
  }
  void Feed(std::initializer_list<SDL_Event> events) {
    for (const SDL_Event& e : events) sdl.Handle(e);
  }
  Vector2 Touch(int finger) {
    // Starts off the screen, so a lookup that writes nothing cannot pass for a touch at the
    // origin.
    Vector2 at{-1, -1};
    Input::TouchPosition(finger, at);
    return at;
  }
  // Reads the file while the recorder still has it open, so the counts in these tests hold only if
  // each line reaches the file as soon as it is recorded.
  std::vector<std::string> Lines() {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

  // The process id and the test's name keep tests that run in parallel from sharing a file.
  // Declared first, so the path is ready when the constructor opens the recorder.
  std::string path = ::testing::TempDir() + "vl_sdl_events_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl";
  InputRecorder recorder;
  // Built with a reference to the recorder, so it has to be declared after it.
  SdlEvents sdl{recorder, nullptr};
};

TEST_F(SdlEventsTest, KeysMapByScancodeAndRepeatsMakeNoNewPress) {
  // Takes the ends of the letter, digit and function key ranges. SDL places 0 after 9, so it needs
  // checking apart from 1 to 9, and both Enter keys must give the same key.
  const std::pair<SDL_Scancode, engine::Key> cases[] = {
      {SDL_SCANCODE_A, engine::Key::A},
      {SDL_SCANCODE_Z, engine::Key::Z},
      {SDL_SCANCODE_1, engine::Key::Alpha1},
      {SDL_SCANCODE_9, engine::Key::Alpha9},
      {SDL_SCANCODE_0, engine::Key::Alpha0},
      {SDL_SCANCODE_UP, engine::Key::UpArrow},
      {SDL_SCANCODE_LEFT, engine::Key::LeftArrow},
      {SDL_SCANCODE_SPACE, engine::Key::Space},
      {SDL_SCANCODE_RETURN, engine::Key::Enter},
      {SDL_SCANCODE_KP_ENTER, engine::Key::Enter},
      {SDL_SCANCODE_F1, engine::Key::F1},
      {SDL_SCANCODE_F12, engine::Key::F12},
  };
  for (const auto& [code, key] : cases) EXPECT_EQ(KeyForScancode(code), key) << SDL_GetScancodeName(code);
  EXPECT_EQ(KeyForScancode(SDL_SCANCODE_CAPSLOCK), std::nullopt);

  // The repeat and the unmapped Caps Lock must leave no line in the record; neither must the
  // second release below, as the key is already up.
  Feed({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, true),
        KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_CAPSLOCK)});
  EXPECT_TRUE(Keyboard::present());
  EXPECT_TRUE(Keyboard::GetKey(engine::Key::W));
  Feed({KeyEvent(SDL_KEYUP, SDL_SCANCODE_W), KeyEvent(SDL_KEYUP, SDL_SCANCODE_W)});
  EXPECT_FALSE(Keyboard::GetKey(engine::Key::W));
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);  // one press, one release
  EXPECT_NE(lines[0].find("\"key_press\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("\"key_release\""), std::string::npos) << lines[1];
}

TEST_F(SdlEventsTest, TheLeftButtonIsFingerZeroWithYUpAndOtherButtonsOnlyPress) {
  Feed({MouseMotion(5, 5), MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200)});
  EXPECT_TRUE(Mouse::GetButton(engine::MouseButton::Left));
  // The screen is 1280 high, so a window y of 200 becomes 1280 - 200 = 1080, and 300 becomes 980
  // below.
  ExpectNear(Touch(0), {100, 1080});
  Feed({MouseMotion(150, 300)});
  ExpectNear(Touch(0), {150, 980});
  Feed({MouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 150, 300)});
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Mouse::GetButton(engine::MouseButton::Left));

  Feed({MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10)});
  EXPECT_TRUE(Mouse::GetButton(engine::MouseButton::Right));
  EXPECT_EQ(Input::touchCount(), 0);
  // The mouse copy SDL makes of a touch is not a second pointer.
  Feed({MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID)});
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Mouse::GetButton(engine::MouseButton::Left));
}

TEST_F(SdlEventsTest, TouchFingersGetSmallIdsInPixelsWithYUp) {
  // SDL's ids are arbitrary numbers, so fingers get the lowest free number from 1 up, 0 being the
  // mouse. The first lands at 0.5 * 720 = 360 and (1 - 0.25) * 1280 = 960; the second, at the
  // bottom edge, has y = 0.
  Feed({FingerEvent(SDL_FINGERDOWN, 9001, 0.5f, 0.25f), FingerEvent(SDL_FINGERDOWN, 42, 0.25f, 1.0f)});
  EXPECT_EQ(Input::touchCount(), 2);
  ExpectNear(Touch(1), {360, 960});
  ExpectNear(Touch(2), {180, 0});
  EXPECT_EQ(es_->pointerCount(), 2);
  // Finger 42 keeps number 2 when finger 9001 lifts, so a held touch is never renumbered.
  Feed({FingerEvent(SDL_FINGERMOTION, 42, 0.5f, 0.5f), FingerEvent(SDL_FINGERUP, 9001, 0.5f, 0.25f)});
  ExpectNear(Touch(2), {360, 640});
  EXPECT_EQ(Input::touchCount(), 1);
  // The lifted finger's number is free again; moves of unknown fingers and mouse-made touches are not.
  Feed({FingerEvent(SDL_FINGERDOWN, 7, 0, 0), FingerEvent(SDL_FINGERMOTION, 555, 0.1f, 0.1f),
        FingerEvent(SDL_FINGERDOWN, 8, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)});
  ExpectNear(Touch(1), {0, 1280});
  EXPECT_EQ(sdl.fingerCount(), 2);
  EXPECT_EQ(Input::touchCount(), 2);
}

TEST_F(SdlEventsTest, LosingFocusOrMinimisingLetsGoOfEverythingHeld) {
  // No finger-up or button-up follows, so the focus loss itself has to end the touch and release
  // the button.
  Feed({FingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.5f),
        MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1),
        WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
  EXPECT_FALSE(Application::isFocused());
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(es_->pointerCount(), 0);
  EXPECT_FALSE(Mouse::GetButton(engine::MouseButton::Right));
  Feed({WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
  EXPECT_TRUE(Application::isFocused());

  struct Step {
    SDL_Event event;
    bool paused;
  };
  SDL_Event background{}, foreground{};
  background.type = SDL_APP_DIDENTERBACKGROUND;
  foreground.type = SDL_APP_DIDENTERFOREGROUND;
  // Being minimised and being in the background are separate reasons to pause. The second RESTORED
  // therefore leaves the application paused until the foreground event arrives. The repeated
  // MINIMIZED changes nothing and is not recorded.
  const Step steps[] = {
      {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), true}, {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), true},
      {WindowEvent(SDL_WINDOWEVENT_RESTORED), false}, {background, true},
      {WindowEvent(SDL_WINDOWEVENT_RESTORED), true},  {foreground, false},
  };
  for (const Step& s : steps) {
    sdl.Handle(s.event);
    EXPECT_EQ(Application::isPaused(), s.paused);
  }
  // Only changes are written: finger, button, cancel, release, focus x2, then four pause changes.
  EXPECT_EQ(Lines().size(), 10u);
}

TEST_F(SdlEventsTest, TypingReachesOnlyWhatIsSelected) {
  auto* probe = SceneObject::Create("Field")->AddComponent<TypingProbe>();
  // Nothing is selected yet, so this input is dropped; it must not be kept and delivered once the
  // field is selected.
  Feed({TextEvent("lost"), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE)});
  es_->SetSelected(&probe->sceneObject());
  Feed({TextEvent("连接"), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE),
        KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, true), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN),
        KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, true)});
  // A held Backspace goes on deleting, so its repeat gets through, while a held Enter counts once.
  EXPECT_EQ(probe->text, "连接<bs><bs><enter>");
}

TEST_F(SdlEventsTest, ResizeSetsTheScreenAndClosingAsksToQuit) {
  Feed({WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1280, 720)});
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  // Closing only raises a flag, which the owner of the event loop has to read.
  EXPECT_FALSE(sdl.quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  sdl.Handle(quit);
  EXPECT_TRUE(sdl.quitRequested());
}

TEST_F(SdlEventsTest, GamepadButtonsAndTheLeftStickAreRecordedWithYUpInHundredths) {
  Feed({PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A),
        PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A),          // no second press while held
        PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_UP)});  // not mapped
  EXPECT_TRUE(Gamepad::present());
  EXPECT_TRUE(Gamepad::GetButton(GamepadButton::South));
  // SDL's stick axes run from -32768 to 32767 with y down, so the lowest LeftY becomes 1. 16384
  // and 16390 are 0.50002 and 0.5002 of full scale, and both round to 0.50.
  Feed({PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768), PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 16384),
        PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 16390),  // the same hundredth: not written again
        PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 9000)});
  EXPECT_FLOAT_EQ(Gamepad::GetAxis(GamepadAxis::LeftY), 1.0f) << "pushed away from the player is up";
  EXPECT_FLOAT_EQ(Gamepad::GetAxis(GamepadAxis::LeftX), 0.5f);
  Feed({PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A),
        PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B)});  // never pressed
  EXPECT_FALSE(Gamepad::GetButton(GamepadButton::South));
  const std::vector<std::string> lines = Lines();
  // One press, one line for each left stick axis and one release. The second press, the unmapped
  // pad button, the right stick and the release of B add nothing.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[0].find("\"gamepad_press\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("\"LeftY\""), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("0.5"), std::string::npos) << lines[2];
  EXPECT_NE(lines[3].find("\"gamepad_release\""), std::string::npos) << lines[3];
}

}  // namespace
}  // namespace ui_test
