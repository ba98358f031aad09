/*
 * Checks that the restart confirmation pauses the game and that only its restart button resets
 * progress. Each test unlocks stages up to index 3 and opens the popup, and stage 3 then serves as
 * the marker: still open means nothing was reset. Dismissing and confirming must both let time run
 * again.
 */
#include "game/gui/restart_game_gui_s.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "game/managers/play_scene.h"
#include "kodo/gui/gui_controller.h"

namespace {

// The authored confirmation over the play scene, with stages unlocked beyond the default.
class RestartGameGUISTest : public PlaySceneTest {
 protected:
  RestartGameGUIS* OpenConfirm() {
    UnlockUpTo(3);
    auto* gui = KodoExtension::GUI::GUIController::Ins()->Open<RestartGameGUIS>();
    EXPECT_EQ(engine::Time::timeScale(), 0) << "a pause popup";
    return gui;
  }
  // Meaningful only after OpenConfirm, which unlocks stage 3; before that a locked stage proves
  // nothing.
  bool Restarted() const { return !worlds->GetStage(3)->IsUnlocked(); }
};

TEST_F(RestartGameGUISTest, CloseButtonsDismissWithoutRestarting) {
  RestartGameGUIS* gui = OpenConfirm();
  ASSERT_NE(gui, nullptr);
  ASSERT_EQ(gui->closeButtons.size(), 2u);
  for (const auto& button : gui->closeButtons) {
    ASSERT_TRUE(button);
    // The popup is already open for the first button. Comparing addresses recognises that one, and
    // only later buttons need it opened again.
    if (&button != &gui->closeButtons.front()) gui->Open();
    button->onClick.Invoke();
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(Restarted());
  }
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FALSE(gui->sceneObject().activeSelf());
}

TEST_F(RestartGameGUISTest, TheRestartButtonClosesAndRestartsTheGame) {
  RestartGameGUIS* gui = OpenConfirm();
  ASSERT_NE(gui, nullptr);
  ASSERT_TRUE(gui->restartGameButton);
  int resets = 0;
  auto token = GameplayManagerS::OnResetGame.Subscribe([&] { ++resets; });
  gui->restartGameButton->onClick.Invoke();
  // The subscriber writes to a local counter, so it is removed before that goes out of scope.
  GameplayManagerS::OnResetGame.Unsubscribe(token);
  EXPECT_EQ(resets, 1);
  EXPECT_TRUE(Restarted());
  EXPECT_TRUE(worlds->GetStage(0)->IsUnlocked()) << "the first stage stays open";
  EXPECT_EQ(engine::Time::timeScale(), 1);
  ASSERT_TRUE(Settle());
  ExpectNear(PlayerPosition(), StartOf(0));
}

}  // namespace
