// The play screen's booster buttons and running-booster indicators, driven by taps and by the booster
// manager: a use disables its button and counts down in whole seconds on game time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/ads/ad_manager.h"
#include "engine/core/time.h"
#include "engine/platform/screen.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"
#include "game/booster/booster_button_s.h"
#include "game/booster/booster_count_down_s.h"
#include "game/flow/play_moves.h"
#include "game/gui/play_gui_s.h"
#include "game/managers/play_scene.h"
#include "kodo/gui/gui_controller.h"

namespace {

using engine::ui::Rect;

class BoosterWidgetsTest : public PlaySceneTest {
 protected:
  void SetUp() override {
    PlaySceneTest::SetUp();
    // A fatal assertion in the base set-up returns from that function alone, so this one has to
    // stop by itself.
    if (HasFatalFailure()) return;
    errors.clear();  // the bare player's missing tuning
    engine::Screen::Reset();
    es = &engine::ui::EventSystem::Ensure();
    gui = KodoExtension::GUI::GUIController::Ins()->Open<PlayGUIS>();
    ASSERT_NE(gui, nullptr);
    for (int i = 0; i < 30; ++i) Frame();  // past the show animation
    // Drops what opening the screen logged, so that events.front() and Uses() see what the test
    // itself caused.
    events.clear();
  }
  void TearDown() override {
    engine::Screen::Reset();
    PlaySceneTest::TearDown();
  }

  // Searches inactive children too, since indicators and groups are hidden while nothing runs. A
  // fatal assertion cannot be used in a function that returns a value, so a miss records a failure
  // and returns null, which callers check before going on.
  template <class T>
  T* WidgetFor(const std::string& boosterId) const {
    std::vector<T*> all;
    gui->sceneObject().GetComponentsInChildren(all, true);
    for (T* w : all) {
      if (w->booster && w->booster->ID == boosterId) return w;
    }
    ADD_FAILURE() << "no widget for booster " << boosterId;
    return nullptr;
  }
  /// Screen pixels.
  static Rect RectOf(const engine::SceneObject& o) {
    // Corners 0 and 2 are diagonal opposites, which is enough for origin and size.
    engine::Vector3 c[4];
    engine::ui::RectTransform::Of(o)->GetWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
  }
  // Strict comparisons let rectangles share an edge: spans 0..100 and 100..200 do not overlap.
  static bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  }
  // Presses and releases at the widget's centre, then runs one frame. That frame counts towards
  // elapsed time, so tests that sample at exact moments subtract 1/60 s from their next wait.
  void Tap(const engine::SceneObject& o) {
    const Rect r = RectOf(o);
    const engine::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    es->PointerDown(0, centre);
    es->PointerUp(0, centre);
    Frame();
  }
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) Frame();
  }
  // Counts logged uses; the comparison adds 1 for a match and 0 otherwise.
  int Uses() const {
    int n = 0;
    for (const SentEvent& e : events) n += e.name == "use_booster";
    return n;
  }
  static const std::string& TextOf(const CountDownGroupS& c) { return c.timeText->text; }

  engine::ui::EventSystem* es = nullptr;
  PlayGUIS* gui = nullptr;
};

TEST_F(BoosterWidgetsTest, EachBuyableBoosterHasAPricedButtonClearOfTheSteeringAreaAndTheActionButtons) {
  std::vector<const engine::SceneObject*> keepClear;
  // These paths are looked up below the screen's root, so renaming or moving one of the objects
  // fails here with its path.
  for (const char* path : {"Content/MoveArea", "Content/NormalGroup/JumpButton", "Content/FlyGroup/UpButton",
                           "Content/FlyGroup/DownButton"}) {
    const engine::Transform* t = gui->transform().Find(path);
    ASSERT_NE(t, nullptr) << path;
    keepClear.push_back(&t->sceneObject());
  }
  std::vector<Rect> placed;
  for (const char* id : {"fly", "high_jump", "double_jump", "shield"}) {
    SCOPED_TRACE(id);
    BoosterButtonS* button = WidgetFor<BoosterButtonS>(id);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->rewardButton.Get(), nullptr);
    const BoosterS* b = button->booster.Get();
    EXPECT_EQ(button->rewardButton->ID, "use_booster_" + std::string(id));
    EXPECT_EQ(button->rewardButton->priceText->text, std::to_string(b->Price));
    EXPECT_EQ(button->nameText->text, b->Name);
    EXPECT_EQ(button->avatarImage->sprite, b->Avatar);
    EXPECT_TRUE(button->rewardButton->Interactable());
    EXPECT_FALSE(button->useGroup->activeInHierarchy());
    const Rect r = RectOf(button->sceneObject());
    EXPECT_GT(r.width, 0);
    for (const engine::SceneObject* o : keepClear) EXPECT_FALSE(Overlap(r, RectOf(*o))) << o->name();
    // Comparing with the buttons placed so far covers each pair once.
    for (const Rect& other : placed) EXPECT_FALSE(Overlap(r, other));
    placed.push_back(r);
  }
  // Recoil is in this list but not in the one above: it has an indicator, and no button is asked
  // of it.
  for (const char* id : {"fly", "high_jump", "double_jump", "recoil", "shield"}) {
    SCOPED_TRACE(id);
    BoosterCountDownS* indicator = WidgetFor<BoosterCountDownS>(id);
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->avatar->sprite, indicator->booster->Avatar);
    EXPECT_FALSE(indicator->countDown->sceneObject().activeSelf());
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(BoosterWidgetsTest, ATappedButtonRunsItsBoosterAndStaysDisabledCountingWholeSecondsUntilItEnds) {
  DataManagerS::SetCoin(1000);
  BoosterButtonS* button = WidgetFor<BoosterButtonS>("high_jump");
  BoosterCountDownS* indicator = WidgetFor<BoosterCountDownS>("high_jump");
  ASSERT_TRUE(button && indicator);
  const BoosterS* b = button->booster.Get();
  // Pins the length the loop below relies on: with 15 it starts at 14 and passes through 10, where
  // the extra tap happens.
  ASSERT_EQ(b->TimeUse, 15);
  Tap(button->sceneObject());
  EXPECT_EQ(DataManagerS::Coin(), 1000 - b->Price);
  EXPECT_TRUE(player->HasHighJump());
  ASSERT_EQ(Uses(), 1);
  // The placement tells a use from the button apart from one started elsewhere, such as "map".
  EXPECT_EQ(events.front().params,
            (std::vector<API::LogEvent::Parameter>{{"id", "high_jump"}, {"placement", "button"}}));
  EXPECT_FALSE(button->rewardButton->Interactable());
  EXPECT_TRUE(button->isUse);
  EXPECT_TRUE(button->useGroup->activeInHierarchy());
  EXPECT_FALSE(button->unuseGroup->activeInHierarchy());
  EXPECT_TRUE(indicator->countDown->sceneObject().activeSelf());
  EXPECT_TRUE(WidgetFor<BoosterButtonS>("fly")->rewardButton->Interactable()) << "other buttons stay usable";

  // Half a second into each second the number shows the whole seconds left.
  Seconds(0.5f - 1.0f / 60);
  // The tap's frame and the 29 after it make 0.5 s, leaving 14.5 of 15: the text shows 14 and the
  // bar about 0.967. The last round, at 0, has half a second left.
  for (int left = b->TimeUse - 1; left >= 0; --left) {
    SCOPED_TRACE(left);
    EXPECT_EQ(TextOf(*button->countDown), std::to_string(left));
    EXPECT_EQ(TextOf(*indicator->countDown), std::to_string(left));
    EXPECT_NEAR(button->countDown->progressImage->fillAmount, (left + 0.5f) / b->TimeUse, 0.01f);
    if (left == 10) {
      Tap(button->sceneObject());  // disabled: neither coins nor a second use
      // The tap has already used one frame, so 59 more keep the samples on the half second.
      Seconds(1 - 1.0f / 60);
    } else {
      Seconds(1);
    }
  }
  // The last wait ended at 15.5 s, half a second after the booster ran out.
  EXPECT_EQ(Uses(), 1);
  EXPECT_EQ(DataManagerS::Coin(), 1000 - b->Price);
  EXPECT_FALSE(player->HasHighJump());
  EXPECT_TRUE(button->rewardButton->Interactable());
  EXPECT_FALSE(button->useGroup->activeInHierarchy());
  EXPECT_TRUE(button->unuseGroup->activeInHierarchy());
  EXPECT_FALSE(indicator->countDown->sceneObject().activeSelf());
}

TEST_F(BoosterWidgetsTest, TheShieldOfARevivalDisablesTheShieldButtonAndStartsItsCountDown) {
  BoosterButtonS* shield = WidgetFor<BoosterButtonS>("shield");
  ASSERT_NE(shield, nullptr);
  player->Die(false);
  PlayMoves::Revive();
  EXPECT_FALSE(shield->rewardButton->Interactable());
  EXPECT_TRUE(shield->useGroup->activeInHierarchy());
  // No frame has run since the revival, so the full time is still showing.
  EXPECT_EQ(TextOf(*shield->countDown), std::to_string(shield->booster->TimeUse));
  EXPECT_TRUE(WidgetFor<BoosterCountDownS>("shield")->countDown->sceneObject().activeSelf());
  Seconds(1.5f);
  // Part seconds are dropped: a 10 s use would have 8.5 s left here and show 8.
  EXPECT_EQ(TextOf(*shield->countDown), std::to_string(shield->booster->TimeUse - 2));
}

TEST_F(BoosterWidgetsTest, APauseFreezesTheCountDownBar) {
  DataManagerS::SetCoin(1000);
  BoosterButtonS* fly = WidgetFor<BoosterButtonS>("fly");
  ASSERT_NE(fly, nullptr);
  Tap(fly->sceneObject());
  Seconds(2);
  const float fill = fly->countDown->progressImage->fillAmount;
  const std::string text = TextOf(*fly->countDown);
  // Proves the bar had moved before the pause; a bar that never moved would pass the frozen checks
  // below.
  EXPECT_LT(fill, 0.85f);
  engine::Time::SetTimeScale(0);
  // As many frames as the whole use lasts, enough to end it if the count followed frames instead
  // of game time.
  Seconds(static_cast<float>(fly->booster->TimeUse));
  EXPECT_FLOAT_EQ(fly->countDown->progressImage->fillAmount, fill);
  EXPECT_EQ(TextOf(*fly->countDown), text);
  EXPECT_FALSE(fly->rewardButton->Interactable());
  engine::Time::SetTimeScale(1);
  Seconds(1);
  // The count resumes after the pause rather than staying stuck.
  EXPECT_LT(fly->countDown->progressImage->fillAmount, fill);
}

TEST_F(BoosterWidgetsTest, WithoutCoinsTheButtonPlaysTheRewardedAdAtItsPlacement) {
  engine::SceneObject::Create("Ads")->AddComponent<API::Ads::AdManager>();
  std::vector<std::string> placements;
  // The handler writes to a local vector while the event is static, so the token is used to
  // unsubscribe once the tap is done.
  auto token = API::Ads::AdManager::OnCallShowAds.Subscribe(
      [&](const std::string&, const std::string& location, bool) { placements.push_back(location); });
  DataManagerS::SetCoin(10);
  BoosterButtonS* button = WidgetFor<BoosterButtonS>("double_jump");
  ASSERT_NE(button, nullptr);
  // Read without running a frame, so the switch from price to ad has to follow the coin change at
  // once.
  EXPECT_TRUE(button->rewardButton->adsGroup->activeSelf());
  EXPECT_FALSE(button->rewardButton->buyGroup->activeSelf());
  Tap(button->sceneObject());
  API::Ads::AdManager::OnCallShowAds.Unsubscribe(token);
  EXPECT_EQ(placements, (std::vector<std::string>{"use_booster_double_jump"}));
  // The balance is untouched: the ad paid for the use, not the 10 coins.
  EXPECT_EQ(DataManagerS::Coin(), 10);
  EXPECT_TRUE(player->HasDoubleJump()) << "the development ad pays out at once";
}

// A play screen prepared closed follows the boosters from then on: one started before its first open
// shows running on it, button and indicator, counting from when it started.
using PreparedPlayScreenTest = PlaySceneTest;

// Built on the plain play scene because the set-up of BoosterWidgetsTest opens the screen, which
// would be too early for this case.
TEST_F(PreparedPlayScreenTest, ABoosterStartedBeforeTheFirstOpenShowsRunningOnIt) {
  errors.clear();
  engine::Screen::Reset();
  auto* controller = KodoExtension::GUI::GUIController::Ins();
  // Has to come before UseBooster, so that the closed screen exists when the booster starts.
  ASSERT_TRUE(controller->Prepare<PlayGUIS>());
  BoosterS* highJump = engine::AssetRef<BoosterS>("Datas/Boosters/high_jump").Get();
  ASSERT_NE(highJump, nullptr);
  boosters->UseBooster(highJump, "button");
  for (int i = 0; i < 90; ++i) Frame();  // 1.5 s

  PlayGUIS* gui = controller->Open<PlayGUIS>();
  ASSERT_NE(gui, nullptr);
  Frame();
  BoosterButtonS* button = nullptr;
  std::vector<BoosterButtonS*> buttons;
  gui->sceneObject().GetComponentsInChildren(buttons, true);
  for (BoosterButtonS* b : buttons) {
    // Compares addresses, which works because the widget's reference and the one above resolve to
    // the same loaded object.
    if (b->booster.Get() == highJump) button = b;
  }
  BoosterCountDownS* indicator = nullptr;
  std::vector<BoosterCountDownS*> indicators;
  gui->sceneObject().GetComponentsInChildren(indicators, true);
  for (BoosterCountDownS* c : indicators) {
    if (c->booster.Get() == highJump) indicator = c;
  }
  ASSERT_TRUE(button && indicator);
  EXPECT_TRUE(button->isUse);
  EXPECT_FALSE(button->rewardButton->Interactable());
  EXPECT_TRUE(button->useGroup->activeInHierarchy());
  EXPECT_FALSE(button->unuseGroup->activeInHierarchy());
  EXPECT_TRUE(indicator->countDown->sceneObject().activeInHierarchy());
  // 90 frames before opening and one after make about 1.52 s; from 15 s that leaves 13.48, shown
  // as 13. A count begun at opening would show 14.
  const std::string left = std::to_string(highJump->TimeUse - 2);
  EXPECT_EQ(button->countDown->timeText->text, left);
  EXPECT_EQ(indicator->countDown->timeText->text, left);
  EXPECT_EQ(button->rewardButton->ID, "use_booster_high_jump");
  EXPECT_EQ(button->rewardButton->priceText->text, std::to_string(highJump->Price));
  EXPECT_TRUE(errors.empty()) << errors.front();
  // Done by hand here, as the tear-down of BoosterWidgetsTest does not run for this fixture.
  engine::Screen::Reset();
}

}  // namespace
