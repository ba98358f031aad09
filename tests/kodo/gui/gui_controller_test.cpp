/*
 * Checks the controller that makes screens from templates, registers them by class name and opens,
 * closes or prepares them. Requests by type or by name end at the same single instance, which is
 * made on first use and made anew if its object was destroyed. Failed lookups are checked through
 * the log as well as the null result. The last tests cover screens made ahead of time, at once or
 * spread over frames.
 */
#include "kodo/gui/gui_controller.h"

#include <gtest/gtest.h>

#include "engine/store/log_capture.h"
#include "screen_fixture.h"

namespace {

using KodoExtension::GUI::BaseGUI;
using KodoExtension::GUI::GUIController;
using screen_test::PlainTestGUI;
using screen_test::PopupTestGUI;

class GUIControllerTest : public screen_test::ScreenFixture {};

TEST_F(GUIControllerTest, CreatesAScreenOnceUnderItsClassNameAndKeepsIt) {
  WriteScreen("PlainTestGUI", "PlainTestGUI");
  // Must be on before the first request, as the information line is written when the screen is
  // made.
  Controller().showLog = true;
  testing_support::LogCapture log;
  PlainTestGUI* gui = Controller().GetGUI<PlainTestGUI>();
  ASSERT_NE(gui, nullptr);
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, {"[GuiController] Instantiated GUI: PlainTestGUI"}));
  EXPECT_EQ(gui->setUps, 1);
  EXPECT_NE(gui->anim.Get(), nullptr);
  EXPECT_EQ(gui->GuiName(), "PlainTestGUI");
  EXPECT_EQ(gui->sceneObject().name(), "PlainTestGUI");
  EXPECT_EQ(gui->sceneObject().parent(), &Controller().sceneObject());
  EXPECT_EQ(Controller().sceneObject().name(), "[Kodo Extension] GUIController");

  // Opening by type and looking up by name both return the registered instance, so its set-up does
  // not run again.
  EXPECT_EQ(Controller().Open<PlainTestGUI>(), gui);
  EXPECT_EQ(Controller().GetGUI("PlainTestGUI"), gui);
  EXPECT_EQ(Controller().instantiatedGUIs.size(), 1u);
  EXPECT_EQ(gui->setUps, 1);

  // Destroyed behind the controller's back: the next request makes a fresh one.
  engine::SceneObject::DestroyImmediate(&gui->sceneObject());
  // gui dangles from here on. The set-up count of 1 belongs to the new object, and the registry
  // still holds one entry because the dead one was replaced.
  PlainTestGUI* again = Controller().GetGUI<PlainTestGUI>();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->setUps, 1);
  EXPECT_EQ(Controller().instantiatedGUIs.size(), 1u);
}

TEST_F(GUIControllerTest, InformationLinesOnlyWithShowLog) {
  WriteScreen("PlainTestGUI", "PlainTestGUI");
  testing_support::LogCapture log;
  Controller().GetGUI<PlainTestGUI>();
  EXPECT_FALSE(log.Has(engine::LogLevel::Info, {"[GuiController]"}));
}

TEST_F(GUIControllerTest, MissingTemplateIsLoggedEveryTimeAndGivesNoScreen) {
  testing_support::LogCapture log;
  int errors = 0;
  // Counts the errors, since the point is one for each request: Open and Close both try to make
  // the screen, which gives two. The sink refers to a local variable, so it is removed before the
  // test ends.
  const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view) {
    if (level == engine::LogLevel::Error) ++errors;
  });
  EXPECT_EQ(Controller().Open<PopupTestGUI>(), nullptr);
  EXPECT_EQ(Controller().Close("PopupTestGUI"), nullptr);
  engine::Log::RemoveSink(sink);
  EXPECT_EQ(errors, 2);
  EXPECT_TRUE(
      log.HasError({"[GuiController] Cant find PopupTestGUI. Please check path and prefab name to "
                    "instantiate this GUI."}));
  EXPECT_TRUE(Controller().instantiatedGUIs.empty());
  // A popup that could not be made must not count as open.
  EXPECT_EQ(KodoExtension::GUI::BasePopupGUI::OpeningCount, 0);

  // A template whose root holds another kind of screen does not count as found.
  WriteScreen("PopupTestGUI", "PlainTestGUI");
  // The template is found by name, but its root carries PlainTestGUI, so the request by type still
  // gives null.
  EXPECT_EQ(Controller().GetGUI<PopupTestGUI>(), nullptr);
}

TEST_F(GUIControllerTest, CloseOfANeverOpenedScreenCreatesItAndRunsItsCloseSequence) {
  WriteScreen("PopupTestGUI", "PopupTestGUI");
  // Close makes the screen just as Open would, so the result is a live object that plays its hide
  // animation.
  PopupTestGUI* gui = Controller().Close<PopupTestGUI>();
  ASSERT_NE(gui, nullptr);
  EXPECT_EQ(gui->setUps, 1);
  EXPECT_TRUE(gui->sceneObject().activeSelf());  // hiding
  Run(0.5 + screen_test::kStep);
  EXPECT_EQ(gui->closed, 1);
  EXPECT_FALSE(gui->sceneObject().activeSelf());
}

TEST_F(GUIControllerTest, HideAllClosesEveryRegisteredScreen) {
  // With animations of zero length the closed hooks run inside HideAllGUI and no frames are
  // needed.
  WriteScreen("PlainTestGUI", "PlainTestGUI", 0);
  WriteScreen("PopupTestGUI", "PopupTestGUI", 0);
  auto* plain = Controller().Open<PlainTestGUI>();
  // Being made by GetGUI is enough for HideAllGUI to close it; a screen made by Prepare is left
  // alone until it has been opened.
  auto* popup = Controller().GetGUI<PopupTestGUI>();  // never opened
  ASSERT_TRUE(plain && popup);
  Controller().HideAllGUI();
  EXPECT_EQ(plain->closed, 1);
  EXPECT_EQ(popup->closed, 1);
  EXPECT_FALSE(plain->sceneObject().activeSelf());
}

}  // namespace

namespace {

// Prepared: made closed, hooks run once, and the first Open shows that same screen as any later Open.
TEST_F(GUIControllerTest, APreparedScreenWaitsClosedAndOpensAsAnyOther) {
  WriteScreen("PopupTestGUI", "PopupTestGUI", 0.25f);
  EXPECT_TRUE(Controller().Prepare<PopupTestGUI>());
  // The lookup by name returns the base type, hence the cast. It does not activate the prepared
  // screen either.
  auto* gui = dynamic_cast<PopupTestGUI*>(Controller().GetGUI("PopupTestGUI"));
  ASSERT_NE(gui, nullptr);
  EXPECT_EQ(gui->setUps, 1);
  EXPECT_FALSE(gui->sceneObject().activeSelf());
  EXPECT_EQ(gui->opened + gui->closed, 0) << "neither shown nor hidden";
  EXPECT_TRUE(Controller().Prepare<PopupTestGUI>()) << "made already: nothing more";
  EXPECT_EQ(Controller().instantiatedGUIs.size(), 1u);

  // Closing everything leaves a screen that never opened alone.
  Controller().HideAllGUI();
  EXPECT_EQ(gui->closed, 0);
  EXPECT_EQ(KodoExtension::GUI::BasePopupGUI::OpeningCount, 0);

  // Open must reuse the prepared instance: the set-up count stays at 1 and only now does the popup
  // enter the open count.
  EXPECT_EQ(Controller().Open<PopupTestGUI>(), gui);
  EXPECT_EQ(gui->setUps, 1);
  EXPECT_TRUE(gui->sceneObject().activeSelf());
  Run(0.25 + screen_test::kStep);
  EXPECT_EQ(gui->opened, 1);
  EXPECT_EQ(KodoExtension::GUI::BasePopupGUI::OpeningCount, 1);
  // Having been opened, the screen is now closed with the others.
  Controller().HideAllGUI();
  Run(0.25 + screen_test::kStep);
  EXPECT_EQ(gui->closed, 1);
  EXPECT_FALSE(gui->sceneObject().activeSelf());

  testing_support::LogCapture log;
  // Preparing by name reports a missing template by returning false and logs the same error as a
  // direct request.
  EXPECT_FALSE(Controller().Prepare("PlainTestGUI"));
  EXPECT_TRUE(log.HasError({"[GuiController] Cant find PlainTestGUI."}));
}

// In turn: one step a frame, never all in the frame that asked; one asked for meanwhile is made once.
TEST_F(GUIControllerTest, PreparingInTurnSpreadsTheScreensOverFrames) {
  WriteScreen("PlainTestGUI", "PlainTestGUI");
  WriteScreen("PopupTestGUI", "PopupTestGUI");
  // This call only queues the names: both are pending and nothing has been made yet.
  Controller().PrepareInTurn({"PlainTestGUI", "PopupTestGUI"});
  EXPECT_EQ(Controller().PreparingCount(), 2u);
  EXPECT_TRUE(Controller().instantiatedGUIs.empty());
  // Pending reads are finished before the frame, so that the number of frames needed does not
  // depend on how fast files load.
  rt.resources().FinishReadsInFlight();
  rt.Frame(screen_test::kStep);
  EXPECT_TRUE(Controller().instantiatedGUIs.empty())
      << "the template is built on this frame, copied on the next";
  // Overtakes the queue: the popup is made at once although its turn is still to come. When that
  // turn arrives, the screen must be found as already made, neither set up again nor closed.
  auto* popup = Controller().Open<PopupTestGUI>();
  ASSERT_NE(popup, nullptr);
  // The limit of ten frames keeps a stuck queue from hanging the test; the check after the loop
  // then fails instead.
  for (int i = 0; i < 10 && Controller().PreparingCount() > 0; ++i) {
    rt.resources().FinishReadsInFlight();
    rt.Frame(screen_test::kStep);
  }
  EXPECT_EQ(Controller().PreparingCount(), 0u);
  ASSERT_EQ(Controller().instantiatedGUIs.size(), 2u);
  auto* plain = Controller().GetGUI<PlainTestGUI>();
  ASSERT_NE(plain, nullptr);
  // A screen made by the queue waits inactive, as one made by Prepare does.
  EXPECT_FALSE(plain->sceneObject().activeSelf());
  EXPECT_EQ(popup->setUps, 1);
  EXPECT_TRUE(popup->sceneObject().activeSelf()) << "the open one stays open";
}

}  // namespace
