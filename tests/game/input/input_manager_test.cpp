/*
 * Checks how touches, keys, the mouse and the gamepad become the three flags that a player reads
 * once per frame. Input is injected between frames, a reader component records the flags during
 * each frame, and the tests compare that record with an expected sequence. One-frame edges are
 * cleared on the late tick, while held state lasts until the input ends. The last tests cover the
 * buttons themselves: their scaling, their click events and their behaviour without a manager.
 */
#include "game/input/input_manager_s.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/gamepad.h"
#include "game/input/input_button_s.h"
#include "input_fixture.h"

namespace input_test {
namespace {

using KodoExtension::GUI::ButtonScale;

// Reads the three flags on its frame tick, as the player does.
struct FlagReader : Component {
  // The order is up, down, jump, so {true, false, true} means flying up and jumping. The defaulted
  // comparison lets whole sequences be compared at once.
  struct Seen {
    bool up, down, jump;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  // Uses the manager without a null check, so the reader must be inactive in frames that run
  // without one.
  void FrameTick() override {
    const InputManagerS* m = InputManagerS::Ins();
    seen.push_back({m->IsPressingUp, m->IsPressingDown, m->IsPressedJump});
  }
};

class InputManagerTest : public InputTest {
 protected:
  InputManagerTest() {
    // The reader starts before the buttons, so the buttons' own ticks come after it in every frame.
    reader = SceneObject::Create("Reader")->AddComponent<FlagReader>();
    Canvas* canvas = MakeCanvas("Canvas");
    jump = MakeInputButton(*canvas, "JumpButton", "Jump", {600, 200});
    up = MakeInputButton(*canvas, "UpButton", "Up", {600, 400});
    down = MakeInputButton(*canvas, "DownButton", "Down", {400, 200});
    // Lets the new objects start, then drops what was recorded, so a test's first record belongs
    // to its own first frame.
    Frame();
    reader->seen.clear();
  }
  // The position given here is also the screen point that the tests press, such as {600, 200} for
  // Jump.
  InputButtonS* MakeInputButton(Canvas& canvas, const std::string& name, const char* id, Vector2 at) {
    Image* img = Make(canvas, name, {0, 0}, at, {100, 100});
    auto* b = img->sceneObject().AddComponent<InputButtonS>();
    b->ID = id;
    return b;
  }
  // Needs at least one frame since the record was cleared, because back() on an empty vector is
  // undefined.
  FlagReader::Seen Last() const { return reader->seen.back(); }

  FlagReader* reader = nullptr;
  InputButtonS *jump = nullptr, *up = nullptr, *down = nullptr;
};

TEST_F(InputManagerTest, AJumpTappedWithinOneFrameIsSeenForThatFrameOnly) {
  es_->PointerDown(0, {600, 200});
  // Press and release both come before the frame, so looking at the held state would miss the tap;
  // the press has to be kept as an edge.
  es_->PointerUp(0, {600, 200});
  Frame();
  Frame();
  const std::vector<FlagReader::Seen> want{{false, false, true}, {false, false, false}};
  EXPECT_EQ(reader->seen, want);
  EXPECT_FALSE(manager->GetInputData("Jump").IsPressDown) << "cleared on the late tick";
  EXPECT_FALSE(manager->GetInputData("Jump").IsPressUp);
}

TEST_F(InputManagerTest, HeldButtonsAreSeenFromTheFrameOfThePressWhateverTheTickOrder) {
  es_->PointerDown(1, {600, 400});  // Up
  es_->PointerDown(2, {400, 200});  // Down
  Frame();
  EXPECT_EQ(Last(), (FlagReader::Seen{true, true, false}));
  Frame();
  EXPECT_EQ(Last(), (FlagReader::Seen{true, true, false}));
  es_->PointerUp(1, {600, 400});
  Frame();
  EXPECT_EQ(Last(), (FlagReader::Seen{false, true, false}));
  // No PointerUp is sent for pointer 2, so hiding the button has to end the hold by itself.
  down->sceneObject().SetActive(false);  // hidden while held (flying ended)
  Frame();
  EXPECT_EQ(Last(), (FlagReader::Seen{false, false, false})) << "a hidden button does not stay held";
}

TEST_F(InputManagerTest, HoldingSpaceFliesUpAndJumpsOncePerPress) {
  Keyboard::Press(Key::Space);
  Frame();
  Frame();
  Frame();
  Keyboard::Release(Key::Space);
  Frame();
  // A second press after a release, so the jump flag must rise again.
  Keyboard::Press(Key::Space);
  Frame();
  Keyboard::Release(Key::Space);
  // Falls in the same frame as the release of Space, so the sixth record goes straight from up to
  // down.
  Mouse::Press(MouseButton::Right);
  Frame();
  const std::vector<FlagReader::Seen> want{{true, false, true},   {true, false, false}, {true, false, false},
                                           {false, false, false}, {true, false, true},  {false, true, false}};
  EXPECT_EQ(reader->seen, want);
}

TEST_F(InputManagerTest, TheGamepadsSouthButtonIsTheSpaceBarAndItsEastButtonTheRightMouseButton) {
  using engine::Gamepad;
  using engine::GamepadButton;
  Gamepad::Press(GamepadButton::South);
  Frame();
  Frame();
  Gamepad::Release(GamepadButton::South);
  // The East press shares a frame with the South release, giving two records for South and one for
  // East.
  Gamepad::Press(GamepadButton::East);
  Frame();
  const std::vector<FlagReader::Seen> want{{true, false, true}, {true, false, false}, {false, true, false}};
  EXPECT_EQ(reader->seen, want);
}

TEST_F(InputManagerTest, EntriesAreMadeOnFirstRequestAndEdgesClearOnTheLateTick) {
  EXPECT_EQ(manager->inputDatas.count("Boost"), 0u);
  // Asking is enough to create the entry, with its state false. The count before it looks in the
  // map directly, so as not to create it.
  EXPECT_FALSE(manager->IsPressing("Boost"));
  ASSERT_EQ(manager->inputDatas.count("Boost"), 1u);
  InputData& boost = manager->GetInputData("Boost");
  EXPECT_EQ(&boost, &manager->GetInputData("Boost")) << "one entry per name";
  boost.IsPressDown = boost.IsPressUp = boost.IsPressing = true;
  Frame();
  EXPECT_FALSE(boost.IsPressDown || boost.IsPressUp);
  EXPECT_TRUE(boost.IsPressing) << "held state is the button's to change";
}

TEST_F(InputManagerTest, ButtonsShrinkByHalfTheGapPerFrameAndReportClicksByName) {
  std::vector<std::string> clicked;
  const Subscription s =
      ButtonScale::OnClickButtonCallback.Subscribe([&](const std::string& n) { clicked.push_back(n); });
  int downs = 0;
  // Counts presses apart from clicks, so the unusable button can be checked for both.
  jump->OnPointerDownCallback.Subscribe([&] { ++downs; });
  es_->PointerDown(0, {600, 200});
  std::vector<float> scales;
  for (int i = 0; i < 3; ++i) {
    Frame();
    scales.push_back(jump->transform().localScale().x);
  }
  es_->PointerUp(0, {600, 200});
  for (int i = 0; i < 2; ++i) {
    Frame();
    scales.push_back(jump->transform().localScale().x);
  }
  // A press aims at 0.9 and a release at 1, and a frame covers half the remaining gap: 1, 0.95,
  // 0.925, 0.9125, then 0.9125 + 0.0875 / 2 = 0.95625 and 0.978125.
  const float want[] = {0.95f, 0.925f, 0.9125f, 0.95625f, 0.978125f};
  ASSERT_EQ(scales.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(scales[i], want[i], 1e-5f) << "frame " << i;
  EXPECT_FLOAT_EQ(jump->transform().localScale().z, jump->transform().localScale().x);

  jump->SetInteractable(false);
  Tap(0, {600, 200});
  EXPECT_FALSE(jump->isPressed);
  // The callback is static and its handler refers to a local vector, so it must not outlive the
  // test.
  ButtonScale::OnClickButtonCallback.Unsubscribe(s);
  EXPECT_EQ(clicked, std::vector<std::string>{"JumpButton"}) << "a button that cannot be used does not click";
  EXPECT_EQ(downs, 1);
}

TEST_F(InputManagerTest, ButtonsWithoutAManagerDoNothing) {
  SceneObject* managerObject = &manager->sceneObject();
  SceneObject::Destroy(managerObject);
  Frame();
  ASSERT_EQ(InputManagerS::Ins(), nullptr);
  // Switched off before frames run without a manager, since its tick would dereference null.
  reader->sceneObject().SetActive(false);
  es_->PointerDown(0, {600, 200});
  Frame();
  es_->PointerUp(0, {600, 200});
  Frame();
  EXPECT_FALSE(jump->isPressed);
}

}  // namespace
}  // namespace input_test
