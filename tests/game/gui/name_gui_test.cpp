/*
 * Exercises the player naming screen from the proposed name to the stored one, using taps, typed
 * text and backspaces sent through the event system. Confirming cleans the field's text: if
 * nothing remains the screen stays open with time stopped, otherwise the name is stored and
 * announced and the screen closes. Taps aim at laid-out rectangles, so frames must run after
 * opening and before the first tap.
 */
#include "game/gui/name_gui.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/store/memory_settings_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/datas/data_manager_s.h"
#include "game/install.h"
#include "kodo/core/kodo_e_manager.h"
#include "kodo/gui/gui_controller.h"

namespace {

// The authored naming screen, driven through the event system as a finger and a keyboard would.
class NameGUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    Game::Install();
    engine::SettingsStore::SetCurrent(&store);
    events = &engine::ui::EventSystem::Ensure();
  }
  void TearDown() override { engine::SettingsStore::SetCurrent(nullptr); }

  NameGUI* OpenScreen() {
    NameGUI* gui = KodoExtension::GUI::GUIController::Ins()->Open<NameGUI>();
    // Lays the canvas out, subscribes the confirm button and lets the show animation finish.
    for (int i = 0; i < 60; ++i) rt.Frame(1.0f / 60);
    return gui;
  }
  // Presses and releases at the centre, taken as the midpoint of two opposite corners. The widget
  // must already be laid out, or the corners do not describe where it is shown.
  void Tap(const engine::Component& widget) {
    engine::Vector3 c[4];
    engine::ui::RectTransform::Of(widget.sceneObject())->GetWorldCorners(c);
    const engine::Vector2 at{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    events->PointerDown(0, at);
    events->PointerUp(0, at);
  }
  void Erase(const engine::ui::InputField& field) {
    // The field must have focus to receive the keys. The count is fixed up front from the size in
    // bytes, which is at least the number of characters, so multi-byte text is erased too, with
    // some presses left over on an empty field.
    for (std::size_t i = field.text.size(); i > 0; --i) events->SubmitKey(engine::ui::TextKey::Backspace);
  }

  engine::MemorySettingsStore store;
  engine::Runtime rt;
  engine::ui::EventSystem* events = nullptr;
};

TEST_F(NameGUITest, ProposesAPaddedPlayerNameOrShowsTheStoredOne) {
  EXPECT_EQ(NameGUI::ProposedName(7), "Player00007");
  EXPECT_EQ(NameGUI::ProposedName(999), "Player00999");
  // Seeding twice with the same value lets the test draw the number the screen will draw. This
  // holds as long as the name is the first thing taken from the generator after the second
  // seeding.
  engine::Random::InitState(42);
  const int drawn = engine::Random::Range(1, 1000);
  engine::Random::InitState(42);
  NameGUI* gui = OpenScreen();
  ASSERT_NE(gui, nullptr);
  ASSERT_TRUE(gui->nameField && gui->confirmButton);
  EXPECT_EQ(gui->nameField->text, NameGUI::ProposedName(drawn));

  gui->Close();
  DataManagerS::SetUserName("Rider7");
  gui->Open();
  EXPECT_EQ(gui->nameField->text, "Rider7") << "reopening shows the stored name for editing";
}

TEST_F(NameGUITest, EmptyNameIsRefusedAndAConfirmedOneIsStoredAndResumesTime) {
  NameGUI* gui = OpenScreen();
  ASSERT_NE(gui, nullptr);
  std::string announced;
  auto token = DataManagerS::OnUpdateUserName.Subscribe([&](const std::string& n) { announced = n; });
  EXPECT_EQ(engine::Time::timeScale(), 0) << "a pause popup";

  Tap(*gui->nameField);
  ASSERT_TRUE(gui->nameField->isFocused());
  Erase(*gui->nameField);
  Tap(*gui->confirmButton);
  EXPECT_TRUE(gui->sceneObject().activeSelf()) << "an empty name keeps the screen open";
  EXPECT_EQ(DataManagerS::UserName(), "");
  EXPECT_EQ(engine::Time::timeScale(), 0);

  Tap(*gui->nameField);
  events->SubmitText("Rider7");
  Tap(*gui->confirmButton);
  EXPECT_EQ(DataManagerS::UserName(), "Rider7");
  EXPECT_EQ(announced, "Rider7");
  // Read before further frames run: the clock restarts with the confirming tap, while the object
  // turns inactive after the closing animation.
  EXPECT_EQ(engine::Time::timeScale(), 1) << "time resumes at Close";
  for (int i = 0; i < 60; ++i) rt.Frame(1.0f / 60);
  EXPECT_FALSE(gui->sceneObject().activeSelf());
  DataManagerS::OnUpdateUserName.Unsubscribe(token);
}

TEST_F(NameGUITest, HostileNamesAreCleanedAndOneWithNothingLeftIsRefused) {
  NameGUI* gui = OpenScreen();
  ASSERT_NE(gui, nullptr);
  Tap(*gui->nameField);
  Erase(*gui->nameField);
  // The input is not empty, so the refusal has to come from checking the name after cleaning, not
  // before.
  events->SubmitText("\xE2\x80\xAE<b>\xE2\x80\x8B</b>");
  Tap(*gui->confirmButton);
  EXPECT_TRUE(gui->sceneObject().activeSelf()) << "nothing is left of it: refused like an empty name";
  EXPECT_EQ(DataManagerS::UserName(), "");
  EXPECT_EQ(gui->nameField->text, "") << "the field shows what would have been kept";

  using namespace std::string_literals;
  Tap(*gui->nameField);
  // The s suffix makes a std::string with its full length; as a plain literal the text would end
  // at the embedded zero, and the part after it would never be tested.
  events->SubmitText(" Ri\0der\xE2\x80\xAE<b>7</b>"s);
  Tap(*gui->confirmButton);
  EXPECT_EQ(DataManagerS::UserName(), "Rider7");
  // Reads the stored key directly, so a name cleaned merely on its way out of UserName would fail.
  EXPECT_EQ(store.GetString("user_name", ""), "Rider7");
  for (int i = 0; i < 60; ++i) rt.Frame(1.0f / 60);
  EXPECT_FALSE(gui->sceneObject().activeSelf());
}

TEST_F(NameGUITest, InputTakesSixteenCharactersOnOneLine) {
  NameGUI* gui = OpenScreen();
  ASSERT_NE(gui, nullptr);
  Tap(*gui->nameField);
  Erase(*gui->nameField);
  events->SubmitText("Ri\nder\r\n");
  EXPECT_EQ(gui->nameField->text, "Rider");
  // Rider already takes 5 of the 16 places, so 11 of the 26 letters fit, a to k. The line breaks
  // dropped before did not use up any room.
  events->SubmitText("abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(gui->nameField->text, "Riderabcdefghijk");
  Erase(*gui->nameField);
  // Of 18 characters typed 16 stay. They take 48 bytes in UTF-8, so a limit of 16 bytes would have
  // cut after the fifth.
  events->SubmitText("騎士騎士騎士騎士騎士騎士騎士騎士騎士");
  EXPECT_EQ(gui->nameField->text, "騎士騎士騎士騎士騎士騎士騎士騎士")
      << "the limit counts characters, not bytes";
}

}  // namespace
