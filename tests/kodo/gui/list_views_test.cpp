// Item views, lists that reuse their views, tabs and the screen texts table.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "../collections/log_capture.h"
#include "engine/assets/instantiate.h"
#include "engine/ui/text.h"
#include "kodo/gui/group_gui.h"
#include "kodo/gui/ui/base_tab.h"
#include "kodo/gui/ui/list_item_view.h"
#include "kodo/gui/ui/toggle_button.h"
#include "kodo/gui/ui/ui_strings.h"
#include "screen_fixture.h"

namespace {

using KodoExtension::GUI::UIStrings;

class NumberView : public KodoExtension::GUI::ItemView<int> {
 public:
  int resets = 0;
  void ResetView() override { ++resets; }
};

// Records which views the list announces and how often it finishes a display. The base's Reflect
// is what makes itemTemplate and itemParent settable from a template, so without the forwarding
// call those JSON fields would have nothing to bind to.
class NumberList : public KodoExtension::GUI::ListItemView<NumberView, int> {
 public:
  // Holds only views the list made itself, in creation order. Views authored in the template are
  // taken into use without passing through OnItemSpawned.
  std::vector<NumberView*> spawned;
  int displays = 0;
  static void Reflect(engine::TypeBuilder<NumberList>& t) { ListItemView::Reflect(t); }

 protected:
  void OnItemSpawned(NumberView* view) override { spawned.push_back(view); }
  void OnDisplay() override { ++displays; }
};

class NumberTab : public KodoExtension::GUI::BaseTab<int> {
 public:
  // Forwards to the base so that titleText, bgImage and the two sprite names can be given in the
  // tab template.
  static void Reflect(engine::TypeBuilder<NumberTab>& t) { BaseTab::Reflect(t); }
};

/// One tab per letter; shows the letter picked.
class LetterGroupGUI : public KodoExtension::GUI::GroupGUI<int> {
 public:
  std::vector<int> letters{10, 20, 30};
  std::vector<int> shown;
  // Read when the screen opens, so a test may set it after GetGUI and before Open. With 1, the
  // screen starts on the second entry and shows 20.
  int openTab = 0;
  std::vector<int> Datas() override { return letters; }
  // Runs parallel to Datas: title i belongs to letter i. The underscore in the first title reaches
  // the tab as a line break, giving "A\n1".
  std::vector<std::string> Titles() override { return {"A_1", "B", "C"}; }
  void Display(const int& data) override { shown.push_back(data); }
  int OpenTabIndex() override { return openTab; }
  static void Reflect(engine::TypeBuilder<LetterGroupGUI>& t) { GroupGUI::Reflect(t); }
};

// Builds on ScreenFixture, whose constructor has already pointed the resource root at the
// temporary folder. Component types are registered by name because the "type" strings in the
// templates are looked up that way.
class ListViewsTest : public screen_test::ScreenFixture {
 protected:
  ListViewsTest() {
    engine::TypeRegistry::RegisterComponent<NumberView>("NumberView");
    engine::TypeRegistry::RegisterComponent<NumberList>("NumberList");
    engine::TypeRegistry::RegisterComponent<NumberTab>("NumberTab");
    engine::TypeRegistry::RegisterComponent<LetterGroupGUI>("LetterGroupGUI");
    std::filesystem::create_directories(assets_ / "Prefabs");
    std::filesystem::create_directories(assets_ / "Datas");
    Write("Prefabs/NumberView", R"({"name": "NumberView", "components": [{"type": "NumberView"}]})");
    // The string table is static and outlives a test. Reload only forgets it, and reading waits
    // for the next lookup, which is why a test can still write Datas/UIStrings after this
    // constructor has run.
    UIStrings::Reload();
  }
  // Forgets the table this test may have loaded, so that the next user of UIStrings reads its own.
  ~ListViewsTest() override { UIStrings::Reload(); }

  // Takes a path relative to the asset root, without the extension, and replaces an earlier file
  // of that name. The folder must exist already: GUI comes from ScreenFixture, Prefabs and Datas
  // from the constructor above. The temporary stream closes at the end of the statement, so the
  // file is complete before a template is loaded from it.
  void Write(const std::string& path, const std::string& json) {
    std::ofstream(assets_ / (path + ".json")) << json;
  }
  // Loads a template, instantiates it and returns the wanted component of the root. A failed load
  // is reported with its path but does not stop the test; the result is then null, so callers
  // assert on it before use.
  template <class T>
  T* Make(const std::string& path) {
    engine::SceneObject* proto = engine::Resources::Get().LoadTemplate(path);
    EXPECT_NE(proto, nullptr) << path;
    return proto ? engine::Instantiate(*proto)->GetComponent<T>() : nullptr;
  }
  // Collects the data of the views in use and checks each one on the way: it must be active, and
  // its place among its siblings must equal its index, so that the order on screen is the order of
  // the data.
  static std::vector<int> Shown(const NumberList& list) {
    std::vector<int> shown;
    for (const auto& v : list.UsingItems()) {
      EXPECT_TRUE(v->sceneObject().activeSelf());
      EXPECT_EQ(v->transform().GetSiblingIndex(), v->Index());
      shown.push_back(v->HoldingData());
    }
    return shown;
  }
};

TEST_F(ListViewsTest, ShorterListKeepsSparesAndLongerListReusesThemFirst) {
  Write("Prefabs/NumberList", R"({"name": "List", "components": [
      {"type": "NumberList", "itemTemplate": "Prefabs/NumberView"}]})");
  NumberList* list = Make<NumberList>("Prefabs/NumberList");
  ASSERT_NE(list, nullptr);
  list->Display({1, 2, 3, 4, 5});
  ASSERT_EQ(list->spawned.size(), 5u);
  // A copy, because spawned grows when the list needs a sixth view. It keeps the first five
  // pointers to compare against later.
  const std::vector<NumberView*> first(list->spawned);

  list->Display({7, 8, 9});
  EXPECT_EQ(Shown(*list), (std::vector<int>{7, 8, 9}));
  // Compares addresses, not values: the shorter list must keep the same three views and only give
  // them new data.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(list->UsingItems()[static_cast<std::size_t>(i)].Get(), first[static_cast<std::size_t>(i)]);
  EXPECT_FALSE(first[3]->sceneObject().activeSelf());
  EXPECT_FALSE(first[4]->sceneObject().activeSelf());
  // Five views made minus three in use leaves two spares, inactive but not destroyed.
  EXPECT_EQ(list->UnuseItems().size(), 2u);

  // Six items need the three views in use, the two spares and one new view.
  list->Display({1, 2, 3, 4, 5, 6});
  EXPECT_EQ(Shown(*list), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // The two spares came back; only the sixth view is new, and only it was announced.
  ASSERT_EQ(list->spawned.size(), 6u);
  EXPECT_EQ(list->UsingItems()[5].Get(), list->spawned[5]);
  EXPECT_TRUE(list->UnuseItems().empty());
  // OnDisplay runs once per Display call, whether the list grew or shrank.
  EXPECT_EQ(list->displays, 3);
  // Six children in all show that no view was destroyed and replaced along the way.
  EXPECT_EQ(list->transform().childCount(), 6);
}

TEST_F(ListViewsTest, EmptyListDeactivatesEveryViewAndAuthoredViewsAreTheFirstSpares) {
  // itemParent names the child that holds the views. It has two active views, A and B, with an
  // inactive one between them.
  Write("Prefabs/NumberList", R"({"name": "List", "components": [
      {"type": "NumberList", "itemTemplate": "Prefabs/NumberView", "itemParent": "Content"}],
    "children": [{"name": "Content", "children": [
      {"name": "A", "components": [{"type": "NumberView"}]},
      {"name": "Off", "active": false, "components": [{"type": "NumberView"}]},
      {"name": "B", "components": [{"type": "NumberView"}]}]}]})");
  NumberList* list = Make<NumberList>("Prefabs/NumberList");
  ASSERT_NE(list, nullptr);
  // The spares are gathered before the first Display, and the view authored inactive is not among
  // them.
  EXPECT_EQ(list->UnuseItems().size(), 2u);
  list->Display({4, 5, 6});
  // A and B were reused without being announced; one view was made.
  EXPECT_EQ(list->spawned.size(), 1u);
  // Shown also proves the reordering: B was authored as the third child, behind the inactive view,
  // yet must now sit at sibling index 1.
  EXPECT_EQ(Shown(*list), (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(list->UsingItems()[0]->sceneObject().name(), "A");

  list->Display({});
  EXPECT_TRUE(list->UsingItems().empty());
  for (const auto& v : list->UnuseItems()) EXPECT_FALSE(v->sceneObject().activeSelf());
  // The two authored views and the one made for the third item all went back to the spares.
  EXPECT_EQ(list->UnuseItems().size(), 3u);
}

TEST_F(ListViewsTest, ListWithoutItemTemplateSaysSoOnceAndShowsNothing) {
  // A template naming a missing one is refused at load; this is a list whose template names none.
  Write("Prefabs/NumberList", R"({"name": "NumberList", "components": [{"type": "NumberList"}]})");
  NumberList* list = Make<NumberList>("Prefabs/NumberList");
  ASSERT_NE(list, nullptr);
  // Capturing starts after the list is made, so only what Display reports is counted.
  kodotest::ErrorCapture log;
  list->Display({1, 2});
  EXPECT_TRUE(list->UsingItems().empty());
  ASSERT_FALSE(log.errors.empty());
  EXPECT_NE(log.errors.back().find("NumberList(Clone): item template"), std::string::npos);
  const std::size_t lines = log.errors.size();
  // A second Display on the same list must add no line, or a list refreshed often would flood the
  // log.
  list->Display({1, 2});
  EXPECT_EQ(log.errors.size(), lines);
}

TEST_F(ListViewsTest, TabTitleBreaksAtUnderscoresAndClickRaisesOnlyWhenUnselected) {
  // The path "." binds bgImage to the Image on the tab's own object, while "Title" is looked up
  // among its children.
  Write("Prefabs/NumberTab", R"({"name": "Tab", "components": [{"type": "Button"},
      {"type": "Image"}, {"type": "NumberTab", "titleText": "Title", "bgImage": ".",
       "selectedSprite": "Sprites/on", "unselectedSprite": "Sprites/off"}],
    "children": [{"name": "Title", "components": [{"type": "Text"}]}]})");
  NumberTab* tab = Make<NumberTab>("Prefabs/NumberTab");
  ASSERT_NE(tab, nullptr);
  tab->SetTitle("SKIN_BIKE");
  EXPECT_EQ(tab->titleText->text, "SKIN\nBIKE");
  // Each underscore becomes a break, not just the first, and the multi-byte characters around them
  // stay whole.
  tab->SetTitle("皮肤_车辆_新");
  EXPECT_EQ(tab->titleText->text, "皮肤\n车辆\n新");

  int raised = 0;
  tab->OnSelect.Subscribe([&](KodoExtension::GUI::BaseTab<int>* t) {
    EXPECT_EQ(t, tab);
    ++raised;
  });
  rt.Frame(screen_test::kStep);  // the first frame wires the button
  tab->sceneObject().GetComponent<engine::ui::Button>()->onClick.Invoke();
  EXPECT_EQ(raised, 1);
  tab->SetSelect(true);
  EXPECT_EQ(tab->bgImage->sprite, "Sprites/on");
  // Calls the handler directly while the tab is selected. It must stay silent, so the count
  // remains 1.
  tab->OnClick();
  EXPECT_EQ(raised, 1);
  tab->SetSelect(false);
  EXPECT_EQ(tab->bgImage->sprite, "Sprites/off");
}

TEST_F(ListViewsTest, TabbedPopupMakesOneTabPerItemAndSelectsOneAtATime) {
  Write("Prefabs/LetterTab", R"({"name": "Tab", "components": [{"type": "Button"},
      {"type": "Image"}, {"type": "NumberTab", "titleText": "Title", "bgImage": ".",
       "selectedSprite": "on", "unselectedSprite": "off"}],
    "children": [{"name": "Title", "components": [{"type": "Text"}]}]})");
  // The file carries the class name because GetGUI finds a screen's template by its type. The tabs
  // are made under "Tabs" from the template written above.
  Write("GUI/LetterGroupGUI", R"({"name": "LetterGroupGUI", "components": [{"type": "LetterGroupGUI",
      "tabTemplate": "Prefabs/LetterTab", "tabsParent": "Tabs"}, {"type": "GUIAnim"}],
    "children": [{"name": "Tabs"}]})");
  auto* gui = Controller().GetGUI<LetterGroupGUI>();
  ASSERT_NE(gui, nullptr);
  ASSERT_EQ(gui->Tabs().size(), 3u);
  EXPECT_EQ(gui->Tabs()[0]->titleText->text, "A\n1");
  EXPECT_EQ(gui->Tabs()[2]->Data(), 30);
  // The tabs exist as soon as the screen is created, but none is selected until it opens.
  for (const auto& tab : gui->Tabs()) EXPECT_FALSE(tab->isSelected);
  gui->openTab = 1;
  gui->Open();
  EXPECT_EQ(gui->shown, std::vector<int>{20});
  rt.Frame(screen_test::kStep);  // tabs wire their buttons
  // The first click moves the selection from tab 1 to tab 2 and displays 30. The second finds the
  // tab selected and displays nothing, so shown ends as 20, 30.
  gui->Tabs()[2]->sceneObject().GetComponent<engine::ui::Button>()->onClick.Invoke();
  gui->Tabs()[2]->sceneObject().GetComponent<engine::ui::Button>()->onClick.Invoke();  // already selected
  EXPECT_EQ(gui->shown, (std::vector<int>{20, 30}));
  EXPECT_EQ(gui->SelectedTab(), gui->Tabs()[2].Get());
  EXPECT_FALSE(gui->Tabs()[1]->isSelected);
  EXPECT_EQ(gui->Tabs()[1]->bgImage->sprite, "off");
  EXPECT_EQ(gui->Tabs()[2]->bgImage->sprite, "on");
  gui->SetTab(7);  // no such tab: nothing changes
  EXPECT_EQ(gui->SelectedTab(), gui->Tabs()[2].Get());
}

TEST_F(ListViewsTest, ToggleFlipsOnClickAndShowsEachStatesSpriteAndTitle) {
  // The two configs each name one part only: the first swaps an image's sprite, the second a
  // text's title. Both must follow the same state.
  Write("Prefabs/Toggle", R"({"name": "Sound", "components": [{"type": "Button"}, {"type": "ToggleButton",
      "configs": [{"MainImage": "Icon", "ActiveSprite": "on", "DisableSprite": "off"},
                  {"TitleText": "Label", "ActiveTitle": "开", "DisableTitle": "关"}]}],
    "children": [{"name": "Icon", "components": [{"type": "Image"}]},
                 {"name": "Label", "components": [{"type": "Text"}]}]})");
  engine::SceneObject* proto = engine::Resources::Get().LoadTemplate("Prefabs/Toggle");
  ASSERT_NE(proto, nullptr);
  auto* toggle = engine::Instantiate(*proto)->GetComponent<KodoExtension::GUI::ToggleButton>();
  auto* icon = toggle->configs[0].MainImage.Get();
  auto* label = toggle->configs[1].TitleText.Get();
  toggle->SetUp(true);
  EXPECT_EQ(icon->sprite, "on");
  EXPECT_EQ(label->text, "开");
  std::vector<bool> states;
  std::vector<std::string> names;
  toggle->OnToggle.Subscribe([&](bool on) { states.push_back(on); });
  // This callback is static and outlives the test, while the lambda refers to a local vector, so
  // it has to be unsubscribed before the test returns.
  auto sub = KodoExtension::GUI::ToggleButton::OnToggleCallback.Subscribe(
      [&](const std::string& name, bool) { names.push_back(name); });
  rt.Frame(screen_test::kStep);
  // SetUp left the toggle on, so one click flips it to off. The instance callback receives the new
  // state, the static one also the object's name.
  toggle->button->onClick.Invoke();
  KodoExtension::GUI::ToggleButton::OnToggleCallback.Unsubscribe(sub);
  EXPECT_EQ(states, std::vector<bool>{false});
  EXPECT_EQ(names, std::vector<std::string>{"Sound(Clone)"});
  EXPECT_EQ(icon->sprite, "off");
  EXPECT_EQ(label->text, "关");
}

TEST_F(ListViewsTest, TemplateTextTakesTheTableTextAndAMissingKeyShowsItselfOnce) {
  Write("Datas/UIStrings", R"({"shop.title": "商店", "shop.bad": 3})");
  Write("Prefabs/Titled", R"({"name": "TitledGUI", "children": [
      {"name": "Title", "components": [{"type": "Text", "text": "x"}, {"type": "UIStringText", "key": "shop.title"}]},
      {"name": "Lost", "components": [{"type": "Text", "text": "x"}, {"type": "UIStringText", "key": "shop.gone"}]},
      {"name": "Plain", "components": [{"type": "Text", "text": "原文"}, {"type": "UIStringText"}]}]})");
  // In place before the template is loaded, so that it catches the table's own error as well as
  // the one for the missing key.
  kodotest::ErrorCapture log;
  engine::SceneObject* proto = engine::Resources::Get().LoadTemplate("Prefabs/Titled");
  ASSERT_NE(proto, nullptr) << log.errors[0];
  engine::SceneObject* screen = engine::Instantiate(*proto);
  auto text = [&](int i) {
    return screen->children()[static_cast<std::size_t>(i)]->GetComponent<engine::ui::Text>()->text;
  };
  // No frame has run since Instantiate, so the texts must be replaced during instantiation. A
  // UIStringText without a key leaves the authored text alone.
  EXPECT_EQ(text(0), "商店");
  EXPECT_EQ(text(1), "shop.gone");
  EXPECT_EQ(text(2), "原文");
  // One line for the value that is no text (naming the file and key), one for the missing key
  // (naming it and the template).
  ASSERT_EQ(log.errors.size(), 2u);
  EXPECT_NE(log.errors[0].find("UIStrings.json"), std::string::npos);
  EXPECT_NE(log.errors[0].find("shop.bad"), std::string::npos);
  EXPECT_NE(log.errors[1].find("shop.gone"), std::string::npos);
  EXPECT_NE(log.errors[1].find("TitledGUI(Clone)/Lost"), std::string::npos) << log.errors[1];
  // A repeated lookup of a missing key, even from another caller, returns the key again but adds
  // no second line.
  EXPECT_EQ(UIStrings::Get("shop.gone", "test"), "shop.gone");
  EXPECT_EQ(log.errors.size(), 2u);
  EXPECT_TRUE(UIStrings::Has("shop.title"));
  EXPECT_FALSE(UIStrings::Has("shop.bad"));
}

// Uses no fixture, so the resource root is not moved to a temporary folder and the game's own
// table is read.
TEST(UIStringsTable, EveryKeyOfTheGameTableIsAText) {
  // The shipped table parses and every entry is a text; a broken edit shows here, not on screen.
  kodotest::ErrorCapture log;
  UIStrings::Reload();
  // Has makes the table load after Reload, so a parsing error or a wrong entry is in the log
  // before the next check.
  EXPECT_TRUE(UIStrings::Has("rate.title"));
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(log.errors.empty()) << log.errors.front();
  UIStrings::Reload();
}

}  // namespace
