/*
 * Checks how a screen binds to parts of its own template: the buttons that close it and the canvas
 * it is drawn on. Each test writes a template into the temporary GUI folder, fetches the screen
 * through the controller and acts on the bound parts. The template has to be written first,
 * because GetGUI builds the screen from it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "screen_fixture.h"

namespace {

using KodoExtension::GUI::BasePauseGUI;
using KodoExtension::GUI::BasePopupGUI;
using screen_test::PlainTestGUI;

/// A pause popup whose template authors the popup's fields, as game screens do.
class ClosableTestGUI : public screen_test::Recording<BasePauseGUI> {
 public:
  // Naming the base here is what lets the template set closeButtons.
  static void Reflect(engine::TypeBuilder<ClosableTestGUI>& t) { t.Base<BasePauseGUI>(); }
};

class ScreenPartsTest : public screen_test::ScreenFixture {
 protected:
  ScreenPartsTest() { engine::TypeRegistry::RegisterComponent<ClosableTestGUI>("ClosableTestGUI"); }
  void WriteJson(const std::string& name, const std::string& json) {
    std::ofstream(assets_ / ("GUI/" + name + ".json")) << json;
  }
};

TEST_F(ScreenPartsTest, EveryCloseButtonClosesThePopupThroughItsOwnClose) {
  WriteJson("ClosableTestGUI", R"({"name": "ClosableTestGUI", "components": [
      {"type": "ClosableTestGUI", "closeButtons": ["Back", "Panel/Close"]}, {"type": "GUIAnim"}],
    "children": [{"name": "Back", "components": [{"type": "Button"}]},
                 {"name": "Panel", "children": [{"name": "Close", "components": [{"type": "Button"}]}]}]})");
  ClosableTestGUI* gui = Controller().GetGUI<ClosableTestGUI>();
  ASSERT_NE(gui, nullptr);
  ASSERT_EQ(gui->closeButtons.size(), 2u);
  for (const auto& button : gui->closeButtons) {
    ASSERT_NE(button.Get(), nullptr);
    // The same screen is reopened for each button, so each one is tried from the open, paused
    // state.
    gui->Open();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    button->onClick.Invoke();
    // The pause screen's own Close ran: it gave up its pause.
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(gui->sceneObject().activeSelf());
    EXPECT_EQ(BasePopupGUI::OpeningCount, 0);
  }
  // Two buttons, one close each: no click closed the screen twice.
  EXPECT_EQ(gui->closed, 2);
}

TEST_F(ScreenPartsTest, MainCanvasIsTheCanvasOnTheScreenObject) {
  // Only the outer canvas has sort order 7, which tells it apart from the one on the child.
  WriteJson("PlainTestGUI", R"({"name": "PlainTestGUI", "components": [
      {"type": "PlainTestGUI"}, {"type": "GUIAnim"}, {"type": "Canvas", "sortOrder": 7}],
    "children": [{"name": "Inner", "components": [{"type": "Canvas"}]}]})");
  PlainTestGUI* gui = Controller().GetGUI<PlainTestGUI>();
  ASSERT_NE(gui, nullptr);
  engine::ui::Canvas* canvas = gui->MainCanvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortOrder, 7);
  EXPECT_EQ(&canvas->sceneObject(), &gui->sceneObject());
  // After the call the field holds the same canvas that was returned.
  EXPECT_EQ(gui->mainCanvas.Get(), canvas);
}

}  // namespace
