// The mouse, the raw movement axes, the finger registry and the app's focus and pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"
#include "engine/platform/application.h"
#include "engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

// Samples the three button reads inside FrameTick, where a component would poll them, and appends
// one entry per tick. Once a test has cleared seen, the index into it is the number of the frame
// since then.
struct ButtonProbe : Component {
  struct Seen {
    bool held, down, up;
  };
  std::vector<Seen> seen;
  void FrameTick() override {
    const MouseButton b = MouseButton::Right;
    seen.push_back({Mouse::GetButton(b), Mouse::GetButtonDown(b), Mouse::GetButtonUp(b)});
  }
};

class InputSourcesTest : public UiTest {
 protected:
  void Frame() { rt_.Frame(1.0f / 60); }
};

TEST_F(InputSourcesTest, MouseEdgesLastOneFrameAndButtonsAreIndependent) {
  auto* probe = SceneObject::Create("probe")->AddComponent<ButtonProbe>();
  // The probe gets its first tick before anything is pressed, and what it recorded is thrown away,
  // so seen[0] below belongs to the first frame after the presses.
  Frame();
  probe->seen.clear();
  Mouse::Press(MouseButton::Right);
  // Left stays down for the whole test, so the check after the loop shows that the releases of
  // Right did not touch it.
  Mouse::Press(MouseButton::Left);
  Frame();
  Mouse::Press(MouseButton::Right);  // still held: no new press
  Frame();
  Mouse::Release(MouseButton::Right);
  Mouse::Release(MouseButton::Right);  // not held: ignored
  Frame();
  Frame();
  Mouse::Press(MouseButton::Right);  // a tap between two frames shows both edges
  Mouse::Release(MouseButton::Right);
  Frame();
  // One row per frame, with the columns held, down and up. In the last row held is already false,
  // because the release came before the tick, yet both edges still show.
  const bool want[5][3] = {{true, true, false},
                           {true, false, false},
                           {false, false, true},
                           {false, false, false},
                           {false, true, true}};
  // This has to be an ASSERT, since the loop below indexes seen up to 4.
  ASSERT_EQ(probe->seen.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(probe->seen[i].held, want[i][0]) << "frame " << i;
    EXPECT_EQ(probe->seen[i].down, want[i][1]) << "frame " << i;
    EXPECT_EQ(probe->seen[i].up, want[i][2]) << "frame " << i;
  }
  EXPECT_TRUE(Mouse::GetButton(MouseButton::Left));
  EXPECT_FALSE(Mouse::GetButton(MouseButton::Middle));
  // Left was never released, so only the reset can make the next read false.
  Mouse::Reset();
  EXPECT_FALSE(Mouse::GetButton(MouseButton::Left));
}

TEST_F(InputSourcesTest, RawAxesReadMinusOneZeroOrOneAndOppositeKeysCancel) {
  // Letters and arrows feed the same axis without adding up: D with RightArrow reads 1, not 2.
  // LeftArrow with D gives 0, and A with W gives a full -1 and 1, so diagonals are not normalised.
  const struct {
    std::vector<Key> held;
    float horizontal, vertical;
  } cases[] = {
      {{}, 0, 0},
      {{Key::RightArrow}, 1, 0},
      {{Key::A}, -1, 0},
      {{Key::D, Key::RightArrow}, 1, 0},
      {{Key::LeftArrow, Key::D}, 0, 0},
      {{Key::W}, 0, 1},
      {{Key::DownArrow}, 0, -1},
      {{Key::UpArrow, Key::S}, 0, 0},
      {{Key::A, Key::W}, -1, 1},
      {{Key::Space, Key::E}, 0, 0},
  };
  for (const auto& c : cases) {
    // Keys left over from the previous case would mix into this one: RightArrow still held would
    // cancel A and give 0 instead of -1.
    Keyboard::Reset();
    std::string what;
    for (Key k : c.held) {
      Keyboard::Press(k);
      what += std::string(KeyName(k)) + " ";
    }
    SCOPED_TRACE(what);
    // No frame runs between the presses and this read, so the axes follow the held keys at once.
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical);
  }
}

TEST_F(InputSourcesTest, UnknownAxisReadsZeroAndIsLoggedOncePerName) {
  std::vector<std::string> errors;
  // The sink writes to the local vector by reference, so it must be removed while errors still
  // exists.
  const int sink = Log::AddSink([&](LogLevel level, std::string_view m) {
    if (level == LogLevel::Error) errors.emplace_back(m);
  });
  // With this key held the exact name would read 1, so the zeros below come from the name not
  // matching and not from an idle keyboard.
  Keyboard::Press(Key::RightArrow);
  EXPECT_EQ(Input::GetAxisRaw("horizontal"), 0) << "names are exact";
  EXPECT_EQ(Input::GetAxisRaw("horizontal"), 0);
  EXPECT_EQ(Input::GetAxisRaw("Mouse X"), 0);
  // Removed before the ASSERT, which can leave the test early and would otherwise leave the sink
  // pointing at a dead vector.
  Log::RemoveSink(sink);
  // Three reads of two unknown names give two errors: the repeat of the first name adds none.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("\"horizontal\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("\"Mouse X\""), std::string::npos) << errors[1];
}

// Reads the registry from inside the handlers, as a component following its finger would.
struct TouchReader : Component, IPointerDownHandler, IPointerUpHandler {
  std::vector<std::string> seen;
  void OnPointerDown(PointerEventData& e) override { Note("down", e.pointerId); }
  void OnPointerUp(PointerEventData& e) override { Note("up", e.pointerId); }
  // Asks the registry about the event's own finger and turns the answer into text, such as "down
  // at 300 of 1". The cast to int keeps decimals out of the string, and "gone" means the registry
  // no longer has the finger.
  void Note(const char* what, int finger) {
    Vector2 p;
    const bool down = Input::TouchPosition(finger, p);
    seen.push_back(std::string(what) + (down ? " at " + std::to_string(static_cast<int>(p.x)) : " gone") +
                   " of " + std::to_string(Input::touchCount()));
  }
};

TEST_F(InputSourcesTest, FingerRegistryIsRightBeforeHandlersRunAndCancelClearsIt) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* pad = Make(*canvas, "Pad", {0, 0}, {360, 640}, {400, 400});
  auto* reader = pad->sceneObject().AddComponent<TouchReader>();

  es_->PointerDown(4, {300, 600});
  es_->PointerDown(9, {420, 700});
  // Indices follow the order in which the fingers went down, not their ids, and an index past the
  // last finger gives -1.
  EXPECT_EQ(Input::TouchFinger(0), 4);
  EXPECT_EQ(Input::TouchFinger(1), 9);
  EXPECT_EQ(Input::TouchFinger(2), -1);
  es_->PointerMove(4, {310, 610});
  es_->PointerMove(5, {0, 0});  // a finger that is not down has no position to move
  Vector2 p;
  ASSERT_TRUE(Input::TouchPosition(4, p));
  EXPECT_EQ(p, (Vector2{310, 610}));
  EXPECT_FALSE(Input::TouchPosition(5, p));
  es_->PointerUp(9, {420, 700});
  // The last entry shows that finger 9 has already left the registry when its up handler runs,
  // with only finger 4 still counted.
  const std::vector<std::string> want{"down at 300 of 1", "down at 420 of 2", "up gone of 1"};
  EXPECT_EQ(reader->seen, want);

  // Finger 4 is still down here, so the count drops from 1 to 0 without a PointerUp for it.
  es_->CancelPointers();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputSourcesTest, DeliveredPointerEventsKeepTheRegistryEvenWithoutAnEventSystem) {
  // With no current event system, the registry can only be filled by the delivery call itself.
  es_->sceneObject().SetActive(false);
  ASSERT_EQ(ui::EventSystem::Current(), nullptr);
  InputEvent e;
  e.type = InputEventType::PointerDown;
  e.finger = 2;
  e.position = {50, 60};
  EXPECT_FALSE(DeliverInputEvent(e)) << "no UI to take it";
  Vector2 p;
  ASSERT_TRUE(Input::TouchPosition(2, p));
  EXPECT_EQ(p, (Vector2{50, 60}));
}

TEST_F(InputSourcesTest, FocusAndPauseEventsAreRaisedOnlyOnChange) {
  std::vector<std::string> seen;
  // The events belong to Application and not to the test, so both handlers are unsubscribed before
  // seen goes out of scope.
  const Subscription f =
      Application::OnFocusChanged.Subscribe([&](bool v) { seen.push_back(v ? "focus" : "blur"); });
  const Subscription p =
      Application::OnPauseChanged.Subscribe([&](bool v) { seen.push_back(v ? "pause" : "resume"); });
  // The starting state matters: being focused already is what makes the first SetFocused(true)
  // below raise nothing.
  EXPECT_TRUE(Application::isFocused());
  EXPECT_FALSE(Application::isPaused());
  Application::SetFocused(true);  // no change
  Application::SetFocused(false);
  Application::SetFocused(false);
  Application::SetPaused(true);
  Application::SetPaused(true);
  Application::SetPaused(false);
  Application::SetFocused(true);
  Application::OnFocusChanged.Unsubscribe(f);
  Application::OnPauseChanged.Unsubscribe(p);
  // Seven calls make four changes, and the two kinds of event arrive in the order of the calls.
  const std::vector<std::string> want{"blur", "pause", "resume", "focus"};
  EXPECT_EQ(seen, want);
}

TEST_F(InputSourcesTest, TheGamepadStickFeedsTheAxesOutsideItsDeadZoneAndKeysWin) {
  // In the last row D overrides only the horizontal axis, giving 1 against a stick at -0.9, while
  // the vertical still reads 0.3 from the stick. The first row passes through unchanged, not
  // rescaled for the dead zone.
  const struct {
    float x, y;
    bool keyD;
    float horizontal, vertical;
  } cases[] = {
      {0.6f, -0.8f, false, 0.6f, -0.8f},
      {0.2f, 0.1f, false, 0, 0},  // resting hand
      {-0.9f, 0.3f, true, 1, 0.3f},
  };
  for (const auto& c : cases) {
    Gamepad::SetAxis(GamepadAxis::LeftX, c.x);
    Gamepad::SetAxis(GamepadAxis::LeftY, c.y);
    if (c.keyD) Keyboard::Press(Key::D);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), c.vertical);
    Keyboard::Release(Key::D);
  }
  Gamepad::SetAxis(GamepadAxis::LeftX, 7);
  EXPECT_EQ(Gamepad::GetAxis(GamepadAxis::LeftX), 1) << "clamped";
}

}  // namespace
}  // namespace ui_test
