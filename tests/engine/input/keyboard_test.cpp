/*
 * Checks that a key press or release reads as an edge for exactly one frame, while the held state
 * lasts until release. A probe component polls the keyboard from its tick; the tests press and
 * release keys between frames and compare the rows it recorded. One frame has to run first so that
 * the probe is ticking, and its rows are cleared before the real input starts.
 */
#include "engine/input/keyboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace {

// Records what a frame tick sees, the way game code polls the keyboard.
class KeyProbe : public engine::Component {
 public:
  struct Seen {
    bool held, down, up;
  };
  // Read at each tick, so a test may change it after adding the probe and before the next frame.
  engine::Key key = engine::Key::T;
  std::vector<Seen> seen;
  void FrameTick() override {
    seen.push_back(
        {engine::Keyboard::GetKey(key), engine::Keyboard::GetKeyDown(key), engine::Keyboard::GetKeyUp(key)});
  }
};

class KeyboardTest : public ::testing::Test {
 protected:
  void Frame() { rt.Frame(1.0f / 60.0f); }

  // The test framework builds a new fixture for each test, so each one starts with its own runtime
  // and no frame run.
  engine::Runtime rt;
};

TEST_F(KeyboardTest, EdgesLastExactlyOneFrameAndHoldLastsUntilRelease) {
  auto* probe = engine::SceneObject::Create("probe")->AddComponent<KeyProbe>();
  Frame();  // first frame: the probe starts ticking
  probe->seen.clear();

  engine::Keyboard::Press(engine::Key::T);
  Frame();
  Frame();
  engine::Keyboard::Press(engine::Key::T);  // a repeat while held is no new press
  Frame();
  engine::Keyboard::Release(engine::Key::T);
  Frame();
  Frame();
  ASSERT_EQ(probe->seen.size(), 5u);
  // One row per frame, with the columns held, down and up. The third row is the repeated press:
  // the key is still held but shows no second down edge.
  const bool expected[5][3] = {{true, true, false},
                               {true, false, false},
                               {true, false, false},
                               {false, false, true},
                               {false, false, false}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(probe->seen[i].held, expected[i][0]) << "frame " << i;
    EXPECT_EQ(probe->seen[i].down, expected[i][1]) << "frame " << i;
    EXPECT_EQ(probe->seen[i].up, expected[i][2]) << "frame " << i;
  }
}

TEST_F(KeyboardTest, ATapBetweenTwoFramesShowsBothEdgesInTheNextFrame) {
  auto* probe = engine::SceneObject::Create("probe")->AddComponent<KeyProbe>();
  probe->key = engine::Key::Space;
  Frame();
  probe->seen.clear();
  engine::Keyboard::Press(engine::Key::Space);
  engine::Keyboard::Release(engine::Key::Space);
  engine::Keyboard::Release(engine::Key::Space);  // not held: ignored
  Frame();
  Frame();
  ASSERT_EQ(probe->seen.size(), 2u);
  // The release came before the tick, so held is already false, but neither edge is lost.
  EXPECT_FALSE(probe->seen[0].held);
  EXPECT_TRUE(probe->seen[0].down);
  EXPECT_TRUE(probe->seen[0].up);
  EXPECT_FALSE(probe->seen[1].down || probe->seen[1].up);
}

TEST_F(KeyboardTest, KeysAreIndependentAndResetClearsEverything) {
  engine::Keyboard::Press(engine::Key::F12);
  engine::Keyboard::Press(engine::DigitKey(7));
  Frame();
  // Read from the test body after Frame has returned: the edge stays visible until another frame
  // runs. It also shows that DigitKey(7) and Alpha7 are the same key.
  EXPECT_TRUE(engine::Keyboard::GetKeyDown(engine::Key::Alpha7));
  EXPECT_TRUE(engine::Keyboard::GetKey(engine::Key::F12));
  EXPECT_FALSE(engine::Keyboard::GetKey(engine::Key::F11));
  EXPECT_FALSE(engine::Keyboard::GetKeyDown(engine::Key::Alpha6));
  // Count is the end marker of the enum and not a key that can be held, and it reads false.
  EXPECT_FALSE(engine::Keyboard::GetKey(engine::Key::Count));
  // Must clear the held keys and this frame's edges alike, since no frame runs before the reads
  // below.
  engine::Keyboard::Reset();
  EXPECT_FALSE(engine::Keyboard::GetKey(engine::Key::F12));
  EXPECT_FALSE(engine::Keyboard::GetKeyDown(engine::Key::Alpha7));
}

TEST_F(KeyboardTest, NoEdgeReadsTrueBeforeTheFirstFrame) {
  // Frame 0 is "no frame yet": an empty stamp must not match it.
  EXPECT_FALSE(engine::Keyboard::GetKeyDown(engine::Key::A));
  EXPECT_FALSE(engine::Keyboard::GetKeyUp(engine::Key::A));
  EXPECT_FALSE(engine::Keyboard::present()) << "headless until the app says otherwise";
}

}  // namespace
