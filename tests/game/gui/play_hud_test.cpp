// The play screen and its HUD as authored, over the play scene: buttons, control groups, the camera
// hint, hiding the HUD, stage progress, timer, slow motion, the mirrored layout, the development
// stage selector and the coin bar.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "api/ads/ad_manager.h"
#include "engine/assets/resources.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"
#include "game/datas/app_remote_datas_s.h"
#include "game/gui/currency_gui_s.h"
#include "game/gui/play/cheating_group_s.h"
#include "game/gui/play/coin_bar_s.h"
#include "game/gui/play/custom_layout_ui_s.h"
#include "game/gui/play/player_height_display_s.h"
#include "game/gui/play/slomo_button_s.h"
#include "game/gui/play/stage_progress_ui_s.h"
#include "game/gui/play/time_display_s.h"
#include "game/gui/play_gui_s.h"
#include "game/gui/setting_gui_s.h"
#include "game/gui/shop/shop_gui_s.h"
#include "game/input/ui_touch_panel_s.h"
#include "game/managers/play_scene.h"
#include "kodo/gui/gui_controller.h"
#include "kodo/gui/ui/get_point_bar.h"

namespace {

using KodoExtension::GUI::GUIController;

// Both values are cut to whole units, not rounded: 59.99 s stays at "00:59", and 75.9 s becomes
// 75, shown as one minute and 15 seconds. Minutes are padded to two digits but may grow past them,
// so 6000 s reads "100:00" and does not roll over into hours. A NaN time reads as zero.
TEST(PlayHudFormats, TimerAndHeight) {
  const struct {
    float seconds;
    const char* text;
  } times[] = {{0, "00:00"},     {59.99f, "00:59"}, {60, "01:00"},
               {75.9f, "01:15"}, {6000, "100:00"},  {std::numeric_limits<float>::quiet_NaN(), "00:00"}};
  for (const auto& t : times) EXPECT_EQ(TimeDisplayS::Format(t.seconds), t.text) << t.seconds;

  // Heights are cut toward zero, so -2.7 gives "-2m" and -0.4 gives "0m" without a minus sign.
  // Converting a float beyond the int range, or a NaN, to int is undefined in C++. The last rows
  // therefore expect the nearest int limit for ±1e20 and zero for NaN.
  const struct {
    float metres;
    const char* text;
  } heights[] = {{-2.7f, "-2m"},
                 {12.9f, "12m"},
                 {-0.4f, "0m"},
                 {0, "0m"},
                 {std::numeric_limits<float>::quiet_NaN(), "0m"},
                 {1e20f, "2147483647m"},
                 {-1e20f, "-2147483648m"}};
  for (const auto& h : heights) EXPECT_EQ(PlayerHeightDisplayS::Format(h.metres), h.text) << h.metres;
}

// The first argument is a zero-based stage index and the second a plain count, so only the first
// gains one: index 4 of 40 reads 5/40, and a single-stage game starts at 1/1.
TEST(PlayHudFormats, StageProgressTextReadsStageOneBased) {
  EXPECT_EQ(StageProgressUIS::Format(4, 40), "关卡 5/40");
  EXPECT_EQ(StageProgressUIS::Format(0, 1), "关卡 1/1");
}

class PlayHudTest : public PlaySceneTest {
 protected:
  // The base scene has to exist before these two components join it. Neither opens the screen, so
  // a test can still change IsCheating or SwapPlayLayout before it calls OpenPlay.
  void SetUp() override {
    PlaySceneTest::SetUp();
    ads = engine::SceneObject::Create("Ads")->AddComponent<API::Ads::AdManager>();
    remote = engine::SceneObject::Create("Remote")->AddComponent<AppRemoteDatasS>();
  }
  // A failed open is recorded but does not stop the test, and the null comes back to the caller,
  // so callers assert on the result before using it.
  PlayGUIS* OpenPlay() {
    auto* gui = GUIController::Ins()->Open<PlayGUIS>();
    EXPECT_NE(gui, nullptr);
    for (int i = 0; i < 30; ++i) Frame();  // first frames, then past the show animation
    return gui;
  }
  // Looks up a component by its path below the screen's root. A missing element or component is
  // reported with its path and returned as null, without ending the test, so a caller that goes on
  // to dereference the result should assert on it first. A null screen counts as a missing
  // element.
  template <class T>
  static T* Part(const KodoExtension::GUI::BaseGUI* gui, const std::string& path) {
    engine::Transform* t = gui ? gui->transform().Find(path) : nullptr;
    EXPECT_NE(t, nullptr) << path;
    T* c = t ? t->GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr) << path;
    return c;
  }
  // Asks for the state in the whole hierarchy, so a button under a switched-off group counts as
  // hidden even when it is itself active. Transparency plays no part here: a HUD faded to alpha 0
  // is still shown by this measure, which is why the hiding test reads Alpha instead. The screen
  // must not be null.
  static bool Shown(const PlayGUIS* gui, const std::string& path) {
    engine::Transform* t = gui->transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t && t->sceneObject().activeInHierarchy();
  }
  static float Alpha(const PlayGUIS* gui) { return gui->GetComponent<engine::ui::UIGroup>()->alpha; }
  // Names come in the order the events were recorded, so comparing the whole list checks order and
  // count as well as content.
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.name);
    return names;
  }

  API::Ads::AdManager* ads = nullptr;
  AppRemoteDatasS* remote = nullptr;
};

TEST_F(PlayHudTest, TheControlGroupsFollowThePlayersFlyingFromTheFirstFrame) {
  PlayGUIS* gui = OpenPlay();
  ASSERT_NE(gui, nullptr);
  EXPECT_TRUE(Shown(gui, "Content/NormalGroup/JumpButton"));
  EXPECT_FALSE(Shown(gui, "Content/FlyGroup"));
  // No frame runs between the toggle and the checks below, so the groups have to switch during the
  // call itself.
  player->ToggleFly(true);
  EXPECT_TRUE(Shown(gui, "Content/FlyGroup/UpButton"));
  EXPECT_TRUE(Shown(gui, "Content/FlyGroup/DownButton"));
  EXPECT_FALSE(Shown(gui, "Content/NormalGroup"));
  // A change while the screen is closed (the player died flying) is what it shows when it reopens.
  gui->Close();
  // Lets the closing finish before the player's state changes, so the change reaches a screen that
  // is no longer shown.
  for (int i = 0; i < 30; ++i) Frame();
  player->ToggleFly(false);
  gui = OpenPlay();
  EXPECT_TRUE(Shown(gui, "Content/NormalGroup"));
  EXPECT_FALSE(Shown(gui, "Content/FlyGroup"));
}

TEST_F(PlayHudTest, PauseAndShopLogTheirClickAndOpenTheirScreens) {
  PlayGUIS* gui = OpenPlay();
  ASSERT_NE(gui, nullptr);
  ASSERT_TRUE(gui->shopButton);
  // Invoking onClick directly skips touch handling: what is tested is the reaction to a click, not
  // whether the button can be hit.
  gui->shopButton->onClick.Invoke();
  auto* shop = GUIController::Ins()->GetGUI<ShopGUIS>();
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(shop->sceneObject().activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1) << "the shop does not pause";
  // The shop is closed before the pause button is used, so the zero time scale expected further
  // down comes from the settings alone.
  shop->Close();
  ASSERT_TRUE(gui->pauseButton);
  gui->pauseButton->onClick.Invoke();
  auto* settings = GUIController::Ins()->GetGUI<SettingGUIS>();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->sceneObject().activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0);
  // One entry per click, in click order. An extra event, such as one logged by the opening screen
  // itself, would make the lists differ.
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"click_shop", "click_settings"}));
  for (const SentEvent& e : events) EXPECT_TRUE(e.params.empty()) << e.name;
}

TEST_F(PlayHudTest, TheCameraHintGoesAtTheFirstDragAndStaysGone) {
  PlayGUIS* gui = OpenPlay();
  ASSERT_NE(gui, nullptr);
  EXPECT_TRUE(Shown(gui, "Content/Hint/CameraHint"));
  // Stands in for a drag of 4 units along x, sent through the static event, so no touch has to be
  // simulated. The hint must be gone without another frame.
  UITouchPanelS::OnChangeInput.Invoke({4, 0});
  EXPECT_FALSE(Shown(gui, "Content/Hint/CameraHint"));
  EXPECT_TRUE(gui->isUseRotateCameraTemp);
  gui->Close();
  for (int i = 0; i < 30; ++i) Frame();
  gui = OpenPlay();
  // A second drag after reopening checks that the handler copes with a hint that has already gone
  // and does not bring it back.
  UITouchPanelS::OnChangeInput.Invoke({4, 0});
  EXPECT_FALSE(Shown(gui, "Content/Hint/CameraHint"));
}

TEST_F(PlayHudTest, AHiddenHudStaysHiddenAcrossCloseAndOpenAndStillTakesTaps) {
  PlayGUIS* gui = OpenPlay();
  ASSERT_NE(gui, nullptr);
  EXPECT_FLOAT_EQ(Alpha(gui), 1);
  ASSERT_TRUE(gui->toggleAlphaButton);
  gui->toggleAlphaButton->onClick.Invoke();
  EXPECT_FALSE(gui->isShowing);
  EXPECT_FLOAT_EQ(Alpha(gui), 0);
  gui->Close();
  for (int i = 0; i < 30; ++i) Frame();
  // Opens the screen directly because OpenPlay would run 30 frames and step over the show
  // animation, the very stretch that has to be watched. The old pointer stays in use, as closing
  // does not destroy the screen.
  GUIController::Ins()->Open<PlayGUIS>();
  for (int i = 0; i < 5; ++i) {
    Frame();
    EXPECT_FLOAT_EQ(Alpha(gui), 0) << "no flash while the show animation runs, frame " << i;
  }
  // Together with the five frames above this makes 30, the same span OpenPlay allows for the
  // animation, so its end must not restore the alpha either.
  for (int i = 0; i < 25; ++i) Frame();
  EXPECT_FLOAT_EQ(Alpha(gui), 0);
  // An invisible HUD that refused input could not be brought back, since the button that shows it
  // again belongs to the same screen.
  EXPECT_TRUE(gui->sceneObject().GetComponent<engine::ui::UIGroup>()->interactable);
  gui->toggleAlphaButton->onClick.Invoke();
  EXPECT_TRUE(gui->isShowing);
  EXPECT_FLOAT_EQ(Alpha(gui), 1);
}

TEST_F(PlayHudTest, StageProgressTimerAndSlowMotionFollowTheirEvents) {
  // Unlocks up to index 4, which the label shows one-based as 5.
  UnlockUpTo(4);
  PlayGUIS* gui = OpenPlay();
  ASSERT_NE(gui, nullptr);
  const int total = worlds->GetTotalStage();
  // Index 5 is unlocked further down, so it has to exist. With more than six stages the bar is
  // also still short of full at that point.
  ASSERT_GT(total, 6);
  auto* label = Part<engine::ui::Text>(gui, "Content/StageProgress/Label");
  auto* fill = Part<engine::ui::Image>(gui, "Content/StageProgress/Bar/Fill");
  ASSERT_TRUE(label && fill);
  EXPECT_EQ(label->text, "关卡 5/" + std::to_string(total));
  EXPECT_FLOAT_EQ(fill->fillAmount, 5.0f / static_cast<float>(total));
  // The flag is set before the event goes out, so a listener that looks at the stages during the
  // call already finds the new one open.
  worlds->GetStage(5)->SetIsUnlocked(true);
  CheckPointS::OnUnlockStage.Invoke(worlds->GetStage(5));
  EXPECT_EQ(label->text, "关卡 6/" + std::to_string(total));
  // Data first, event second, for the same reason: the label and the bar are refreshed during the
  // event and must find only the first stage open, giving 1 out of the total.
  worlds->ResetDatas();
  GameplayManagerS::OnResetGame.Invoke();
  EXPECT_EQ(label->text, "关卡 1/" + std::to_string(total));
  EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f / static_cast<float>(total));

  auto* timer = Part<engine::ui::Text>(gui, "Content/Timer/Text");
  ASSERT_NE(timer, nullptr);
  GameplayManagerS::OnUpdatePlayTime.Invoke(75.9f);
  EXPECT_EQ(timer->text, "01:15");
  GameplayManagerS::OnUpdatePlayTime.Invoke(6000);
  EXPECT_EQ(timer->text, "100:00");

  auto* slomo = Part<SlomoButtonS>(gui, "Content/Slomo/SlomoButton");
  auto* slomoButton = Part<engine::ui::Button>(gui, "Content/Slomo/SlomoButton");
  ASSERT_TRUE(slomo && slomoButton);
  // Compared with the component's own fields and not with asset names, so the icons can be
  // exchanged in the template without touching this test.
  EXPECT_EQ(slomo->graphicImage->sprite, slomo->disableSprite);
  slomoButton->onClick.Invoke();
  EXPECT_TRUE(gameplay->IsSlowmotion());
  // Only the direction is checked; how far time slows down is left open. Switching back must
  // restore exactly 1.
  EXPECT_LT(engine::Time::timeScale(), 1);
  EXPECT_EQ(slomo->graphicImage->sprite, slomo->activeSprite);
  slomoButton->onClick.Invoke();
  EXPECT_FALSE(gameplay->IsSlowmotion());
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(slomo->graphicImage->sprite, slomo->disableSprite);
  // Only the first error is examined, and the player's own complaint is allowed. The streamed
  // message is evaluated on failure alone, which requires a non-empty list, so front() has an
  // element to return.
  EXPECT_TRUE(errors.empty() || errors.front().rfind("PlayerS on", 0) == 0) << errors.front();
}

// The screen's horizontal middle of an element, as a fraction of the screen's width.
float MiddleX(const engine::Transform& t, const engine::Transform& screen) {
  // Corners 0 and 2 are opposite ones, so the mean of their x is the middle and the screen's pair
  // gives its left edge and width. On a screen from 0 to 1000, an element from 700 to 900 yields
  // 0.8. Below 0.5 means the left half.
  engine::Vector3 c[4], s[4];
  engine::ui::RectTransform::Of(t.sceneObject())->GetWorldCorners(c);
  engine::ui::RectTransform::Of(screen.sceneObject())->GetWorldCorners(s);
  return ((c[0].x + c[2].x) / 2 - s[0].x) / (s[2].x - s[0].x);
}

// The element of that name, wherever the layout switch put it.
engine::Transform* Placed(const engine::Transform& under, const std::string& name) {
  // Searches depth first and returns the first match, so the name should be unique below the
  // start. The start itself is not compared, and inactive elements are found too.
  for (int i = 0; i < under.childCount(); ++i) {
    engine::Transform* c = under.GetChild(i);
    if (c->sceneObject().name() == name) return c;
    if (engine::Transform* found = Placed(*c, name)) return found;
  }
  return nullptr;
}

TEST_F(PlayHudTest, TheMirroredLayoutTradesTheSidesOfTheAreasAndButtons) {
  // Runs the same checks for both layouts, so a part that ignores the switch fails in one of the
  // two passes.
  for (const bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "mirrored" : "standard");
    // The layout is chosen once per screen: each case needs a fresh one.
    if (auto* old = GUIController::Ins()->GetGUI<PlayGUIS>())
      engine::SceneObject::DestroyImmediate(&old->sceneObject());
    // Has to be set before the screen is created, as the layout is not chosen again later.
    remote->SwapPlayLayout = swap;
    PlayGUIS* gui = OpenPlay();
    ASSERT_NE(gui, nullptr);
    const engine::Transform& screen = gui->transform();
    const struct {
      const char* name;
      bool left;  // in the standard layout
    } parts[] = {{"MoveArea", true},
                 {"LookArea", false},
                 {"CameraHint", false},
                 {"JumpButton", false},
                 {"SlomoButton", false}};
    for (const auto& p : parts) {
      SCOPED_TRACE(p.name);
      engine::Transform* t = Placed(screen, p.name);
      ASSERT_NE(t, nullptr);
      const bool left = MiddleX(*t, screen) < 0.5f;
      // The inequality flips the expected side when mirrored. MoveArea is on the left in the
      // standard layout: with swap false, true != false expects left; with swap true, true != true
      // expects right.
      EXPECT_EQ(left, p.left != swap);
    }
    // The up button belongs to the flying controls, so they are switched on before it is measured.
    // The next pass starts from the normal controls again, hence the toggle back below.
    player->ToggleFly(true);
    engine::Transform* up = Placed(screen, "UpButton");
    ASSERT_NE(up, nullptr);
    // The button sits on the right in the standard layout, so being in the left half must equal
    // swap itself.
    EXPECT_EQ(MiddleX(*up, screen) < 0.5f, swap);
    player->ToggleFly(false);
  }
}

TEST_F(PlayHudTest, TheStageSelectorWrapsStepsClampsTypedIndicesAndIgnoresOtherText) {
  ASSERT_TRUE(ads->IsCheating) << "development builds";
  PlayGUIS* gui = OpenPlay();
  ASSERT_NE(gui, nullptr);
  auto* cheat = Part<CheatingGroupS>(gui, "Content/CheatingGroup");
  ASSERT_NE(cheat, nullptr);
  EXPECT_TRUE(cheat->sceneObject().activeSelf());
  // Indices are zero-based here, unlike the HUD's label, so the last one is the total minus one.
  const int last = worlds->GetTotalStage() - 1;
  EXPECT_EQ(cheat->lastStageIndex(), last);
  EXPECT_EQ(cheat->stageIndex, 0);
  EXPECT_EQ(cheat->levelInput->text, "0");

  cheat->Prev();  // first to last: another world loads
  EXPECT_EQ(cheat->stageIndex, last);
  EXPECT_EQ(cheat->levelInput->text, std::to_string(last));
  // The jump may load another world, so the player's position means nothing until the scene has
  // settled.
  ASSERT_TRUE(Settle());
  ExpectNear(PlayerPosition(), StartOf(last));
  cheat->Next();  // last to first
  EXPECT_EQ(cheat->stageIndex, 0);
  ASSERT_TRUE(Settle());
  ExpectNear(PlayerPosition(), StartOf(0));

  // Numbers outside the range go to the nearest end: 999 to the last stage, -5 to 0. Surrounding
  // spaces and a plus sign are accepted. Text that is only partly a whole number is refused
  // outright, so "2.5" does not become 2, nor "3x" 3. The marker -1 cannot be mistaken for a
  // result, since results are never negative.
  const struct {
    const char* typed;
    int index;  // -1: nothing happens
  } typed[] = {{"999", last}, {"1", 1},    {"-5", 0},   {" +2 ", 2}, {"123456", last},
               {"", -1},      {"abc", -1}, {"2.5", -1}, {"3x", -1}};
  for (const auto& t : typed) {
    SCOPED_TRACE(t.typed);
    // Starts every case from index 1, so ignored text can be recognised by the index still being 1
    // whatever the case before left behind.
    cheat->stageIndex = 1;
    // Sets the text without a change notification, so the jump can only come from the go button
    // pressed next.
    cheat->levelInput->SetTextWithoutNotify(t.typed);
    cheat->goButton->onClick.Invoke();
    EXPECT_EQ(cheat->stageIndex, t.index < 0 ? 1 : t.index);
    EXPECT_EQ(cheat->levelInput->text, t.typed) << "what was typed stays";
    ASSERT_TRUE(Settle());
    // For ignored text the position is left unchecked, as no jump is expected.
    if (t.index >= 0) ExpectNear(PlayerPosition(), StartOf(t.index));
  }
}

TEST_F(PlayHudTest, TheStageSelectorIsHiddenOutsideDevelopmentMode) {
  // Changed before the screen is first opened, so the group must already be hidden when it
  // appears.
  ads->IsCheating = false;
  PlayGUIS* gui = OpenPlay();
  ASSERT_NE(gui, nullptr);
  EXPECT_FALSE(Shown(gui, "Content/CheatingGroup"));
}

TEST_F(PlayHudTest, TheCoinBarShowsTheStoredBalanceAtOnceThenEveryChangeBeforeTheIconsFly) {
  // Stored before the bar exists, so no change event can supply the 24: the bar has to read the
  // balance by itself when it opens.
  DataManagerS::SetCoin(24);  // what a relaunch finds stored
  auto* currency = GUIController::Ins()->Open<CurrencyGUIS>();
  ASSERT_NE(currency, nullptr);
  Frame();
  auto* coinText = Part<engine::ui::Text>(currency, "CoinBar/Coin");
  auto* flying = Part<KodoExtension::UI::GetPointBar>(currency, "FlyingCoins");
  ASSERT_TRUE(coinText && flying);
  EXPECT_EQ(coinText->text, "24");

  // Counts only active children, adding each bool as 0 or 1, so icons that have been switched off
  // but still exist are left out.
  auto icons = [&] {
    int n = 0;
    for (int i = 0; i < flying->transform().childCount(); ++i)
      n += flying->transform().GetChild(i)->sceneObject().activeSelf();
    return n;
  };
  // Captures the label at the moment the icons are requested. Looking after the call alone could
  // not tell whether the text changed before or after that.
  std::string textWhenIconsAsked;
  const engine::Subscription probe =
      DataManagerS::OnGetCoin.Subscribe([&](int) { textWhenIconsAsked = coinText->text; });
  // Five coins shown by three icons: the balance goes from 24 to 29 while the icon count is
  // independent of the amount.
  DataManagerS::GetCoin(5, 3);
  // The probe refers to local variables, so it must be gone from the static event before the test
  // returns.
  DataManagerS::OnGetCoin.Unsubscribe(probe);
  EXPECT_EQ(textWhenIconsAsked, "29");
  EXPECT_EQ(coinText->text, "29");
  Frame();
  EXPECT_EQ(icons(), 3);
  for (int i = 0; i < 180; ++i) Frame();
  EXPECT_EQ(icons(), 0) << "every icon arrived";
  // Spending has to update the text during the call as well: 29 - 20 leaves 9.
  ASSERT_TRUE(DataManagerS::SpendCoin(20));
  EXPECT_EQ(coinText->text, "9");
  for (const std::string& e : errors) EXPECT_EQ(e.rfind("PlayerS on", 0), 0u) << e;
}

TEST_F(PlayHudTest, AFieldMissingFromTheTemplateIsOneLineNamingItAndTheRestWorks) {
  auto* gui = GUIController::Ins()->GetGUI<PlayGUIS>();  // made closed, as before a first open
  ASSERT_NE(gui, nullptr);
  // Emptying the fields before the first open makes the screen meet them as a template that lacks
  // them would.
  gui->pauseButton = {};
  auto* slomo = Part<SlomoButtonS>(gui, "Content/Slomo/SlomoButton");
  ASSERT_NE(slomo, nullptr);
  slomo->activeSprite.clear();
  // Drops what was logged while the screen was being made, so the list below holds only what
  // opening and the following frames report.
  errors.clear();
  gui = OpenPlay();
  std::vector<std::string> own;
  for (const std::string& e : errors)
    if (e.rfind("PlayerS on", 0) != 0) own.push_back(e);
  // Whole-list equality demands one line per missing field, in this order. Thirty frames have
  // passed, so a report repeated each frame would fail here.
  EXPECT_EQ(own,
            (std::vector<std::string>{"GUI/PlayGUIS: PlayGUIS on \"PlayGUIS\" has no pauseButton",
                                      "GUI/PlayGUIS: SlomoButtonS on \"SlomoButton\" has no activeSprite"}));
  gui->shopButton->onClick.Invoke();
  EXPECT_TRUE(GUIController::Ins()->GetGUI<ShopGUIS>()->sceneObject().activeSelf());
  GUIController::Ins()->GetGUI<ShopGUIS>()->Close();
  player->ToggleFly(true);
  EXPECT_TRUE(Shown(gui, "Content/FlyGroup"));
  Part<engine::ui::Button>(gui, "Content/Slomo/SlomoButton")->onClick.Invoke();
  EXPECT_TRUE(gameplay->IsSlowmotion()) << "the button works; its icon stays as authored";
  // With no active sprite to switch to, the image must keep the disabled one and not be set to an
  // empty name.
  EXPECT_EQ(slomo->graphicImage->sprite, slomo->disableSprite);
}

TEST_F(PlayHudTest, EveryIconTheHudNamesIsAnAsset) {
  PlayGUIS* gui = OpenPlay();
  auto* currency = GUIController::Ins()->Open<CurrencyGUIS>();
  ASSERT_TRUE(gui && currency);
  std::vector<std::string> sprites;
  // Sprite names are gathered from three places. The images alone are not enough: the slow-motion
  // button holds two sprites and displays one at a time, and the coin bar keeps its icon's name in
  // a field of its own.
  for (const KodoExtension::GUI::BaseGUI* screen : {static_cast<KodoExtension::GUI::BaseGUI*>(gui),
                                                    static_cast<KodoExtension::GUI::BaseGUI*>(currency)}) {
    std::vector<engine::ui::Image*> images;
    screen->sceneObject().GetComponentsInChildren(images, true);
    for (const engine::ui::Image* i : images) sprites.push_back(i->sprite);
    std::vector<SlomoButtonS*> slomos;
    screen->sceneObject().GetComponentsInChildren(slomos, true);
    for (const SlomoButtonS* b : slomos) sprites.insert(sprites.end(), {b->activeSprite, b->disableSprite});
    std::vector<KodoExtension::UI::GetPointBar*> bars;
    screen->sceneObject().GetComponentsInChildren(bars, true);
    for (const KodoExtension::UI::GetPointBar* b : bars) sprites.push_back(b->icon);
  }
  // Counts the names really checked. If the search found no images, the loop would pass without
  // testing anything, and the minimum at the end prevents that.
  int named = 0;
  for (const std::string& sprite : sprites) {
    if (sprite.empty()) continue;  // a plain colour
    ++named;
    EXPECT_TRUE(std::filesystem::exists(engine::Resources::root() + "/" + sprite + ".png")) << sprite;
  }
  EXPECT_GT(named, 10);
}

}  // namespace
