/*
 * Follows screens through Open and Close: when their hooks run, what skipping or interrupting an
 * animation changes, and how popups keep the shared open and pause counts. A test writes a screen
 * template, gets the screen from the controller and steps time by hand, then reads the counters
 * the test screens keep. The order inside a test matters, since one step leaves the state that the
 * next starts from.
 */
#include "kodo/gui/base_gui.h"

#include <gtest/gtest.h>

#include "screen_fixture.h"

namespace {

using KodoExtension::GUI::BasePopupGUI;
using screen_test::OtherPauseTestGUI;
using screen_test::PauseTestGUI;
using screen_test::PlainTestGUI;
using screen_test::PopupTestGUI;

class BaseGUITest : public screen_test::ScreenFixture {};

TEST_F(BaseGUITest, OpenAndCloseRunTheirHooksWhenTheAnimationEnds) {
  WriteScreen("PlainTestGUI", "PlainTestGUI");
  PlainTestGUI* gui = Controller().GetGUI<PlainTestGUI>();
  // Hidden by hand first, so that Open has to activate the object again.
  gui->sceneObject().SetActive(false);
  gui->Open();
  EXPECT_TRUE(gui->sceneObject().activeSelf());
  EXPECT_EQ(gui->opened, 0);
  // One step more than the half second, so that the frame in which the animation ends is included.
  Run(0.5 + screen_test::kStep);
  EXPECT_EQ(gui->opened, 1);
  gui->Close();
  // The object must stay active while hiding, or there would be nothing left to animate.
  EXPECT_TRUE(gui->sceneObject().activeSelf());
  Run(0.5 + screen_test::kStep);
  EXPECT_EQ(gui->closed, 1);
  EXPECT_FALSE(gui->sceneObject().activeSelf());
}

TEST_F(BaseGUITest, WithoutAnimationsTheHooksRunInsideOpenAndClose) {
  struct Case {
    const char* name;
    float seconds;
    const char* animFields;
    int openedInside, closedInside;
  };
  const Case cases[] = {
      {"no animations", 0, "", 1, 1},
      {"open skipped", 0.5f, R"(, "skipOpenAnim": true)", 1, 0},
      {"close skipped", 0.5f, R"(, "skipCloseAnim": true)", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Runtime local;
    WriteScreen("PlainTestGUI", "PlainTestGUI", c.seconds, c.animFields);
    PlainTestGUI* gui = Controller().Open<PlainTestGUI>();
    ASSERT_NE(gui, nullptr);
    EXPECT_EQ(gui->opened, c.openedInside);
    // Lets an opening animation that is still running play out before Close.
    for (int i = 0; i < 40; ++i) local.Frame(screen_test::kStep);
    gui->Close();
    EXPECT_EQ(gui->closed, c.closedInside);
    // Still active exactly when the hide animation has yet to run.
    EXPECT_EQ(gui->sceneObject().activeSelf(), c.closedInside == 0);
  }
}

TEST_F(BaseGUITest, ReopenWhileClosingCancelsTheCloseButTheCallbackRanOnce) {
  WriteScreen("PlainTestGUI", "PlainTestGUI");
  PlainTestGUI* gui = Controller().Open<PlainTestGUI>();
  Run(0.5 + screen_test::kStep);
  int callbacks = 0;
  gui->OnClose([&] { ++callbacks; });
  gui->Close();
  // The callback runs inside Close, while the closed hook waits for the animation.
  EXPECT_EQ(callbacks, 1);
  // Half way through the hide, so the next Open has an unfinished close to cancel.
  Run(0.25);
  gui->Open();
  Run(1);
  EXPECT_EQ(gui->closed, 0);
  EXPECT_EQ(gui->opened, 2);
  EXPECT_TRUE(gui->sceneObject().activeSelf());
  gui->Close();
  Run(1);
  // The callback was used up by the first Close and is not called by this one.
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(gui->closed, 1);
}

TEST_F(BaseGUITest, CloseCallbackMaySetTheNextOne) {
  WriteScreen("PlainTestGUI", "PlainTestGUI", 0);
  PlainTestGUI* gui = Controller().Open<PlainTestGUI>();
  int first = 0, second = 0;
  // The callback replaces itself while it runs, so Close has to take it out of the member before
  // calling it; clearing the member afterwards would lose the new one. Of the three closes the
  // first runs the outer callback, the second the inner one and the third none.
  gui->CloseCallback = [&] {
    ++first;
    gui->CloseCallback = [&] { ++second; };
  };
  gui->Close();
  gui->Close();
  gui->Close();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(BaseGUITest, PopupsAreCountedPerOpenUntilClosed) {
  WriteScreen("PopupTestGUI", "PopupTestGUI");
  PopupTestGUI* gui = Controller().Open<PopupTestGUI>();
  EXPECT_EQ(BasePopupGUI::OpeningCount, 1);
  EXPECT_TRUE(BasePopupGUI::HasOpeningPopup());
  gui->Open();  // replays from the hidden state, counted again
  EXPECT_EQ(gui->transform().GetChild(0)->localScale(), (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(BasePopupGUI::OpeningCount, 2);
  gui->Close();
  EXPECT_EQ(BasePopupGUI::OpeningCount, 2);  // until the hide has finished
  Run(0.5 + screen_test::kStep);
  // One close takes back one of the two opens.
  EXPECT_EQ(BasePopupGUI::OpeningCount, 1);
}

TEST_F(BaseGUITest, PausePopupsShareOneCountAndReleaseTimeAtClose) {
  WriteScreen("PauseTestGUI", "PauseTestGUI");
  WriteScreen("OtherPauseTestGUI", "OtherPauseTestGUI");
  PauseTestGUI* first = Controller().Open<PauseTestGUI>();
  OtherPauseTestGUI* second = Controller().Open<OtherPauseTestGUI>();
  first->Open();  // holds its pause once
  // Two screens, two holds: the repeated Open adds nothing here, unlike the count of open popups.
  EXPECT_EQ(NumPaused(), 2);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  Run(0.5 + screen_test::kStep);  // animations run on real time
  EXPECT_EQ(first->opened, 1);
  EXPECT_EQ(second->opened, 1);

  first->Close();
  // The second popup still holds its pause, so time stays stopped.
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_EQ(NumPaused(), 1);
  second->Close();
  EXPECT_EQ(engine::Time::timeScale(), 1);  // before the hide animation has finished
  EXPECT_EQ(second->closed, 0);
  EXPECT_EQ(NumPaused(), 0);
  second->Close();  // not counted twice
  EXPECT_EQ(NumPaused(), 0);
  Run(0.5 + screen_test::kStep);
  EXPECT_EQ(second->closed, 1);
}

TEST_F(BaseGUITest, PausePopupLeavesOtherPauseHoldersPaused) {
  WriteScreen("PauseTestGUI", "PauseTestGUI", 0);
  KodoExtension::KodoEManager::Pause();  // the settings screen, say
  PauseTestGUI* gui = Controller().Open<PauseTestGUI>();
  gui->Close();
  // The popup gives back only its own hold; time starts again when the last one is released.
  EXPECT_EQ(engine::Time::timeScale(), 0);
  KodoExtension::KodoEManager::UnPause();
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

}  // namespace
