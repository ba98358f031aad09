// Pressed buttons, countdowns, the rating prompt and the transition curtain.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../collections/log_capture.h"
#include "engine/assets/instantiate.h"
#include "engine/store/memory_settings_store.h"
#include "engine/store/settings_store.h"
#include "engine/ui/text.h"
#include "kodo/audio/audio_manager.h"
#include "kodo/core/game_extensions.h"
#include "kodo/gui/button_scale.h"
#include "kodo/gui/rate_gui.h"
#include "kodo/gui/transition_gui.h"
#include "kodo/gui/ui/get_point_bar.h"
#include "kodo/gui/ui/timer.h"
#include "kodo/settings/player_datas.h"
#include "screen_fixture.h"

namespace {

using KodoExtension::GameExtensions;
using KodoExtension::PlayerDatas;
using KodoExtension::GUI::RateGUI;
using KodoExtension::GUI::Timer;
using KodoExtension::GUI::TimerType;

// Drives buttons, countdowns, flying icons, the rating prompt and the transition curtain frame by
// frame and checks what they show and when they call back. Each test writes its templates as JSON,
// then instantiates them, so Write has to come before Make. The rating and transition fixtures
// build on the same base and prepare their object in the constructor, so their tests start with it
// already set up. Settings go to an in-memory store, and the static hooks are reset when the
// fixture is destroyed.
class WidgetsTest : public screen_test::ScreenFixture {
 protected:
  WidgetsTest() {
    engine::SettingsStore::SetCurrent(&store_);
    // The game registers it; the library's tests do for themselves.
    engine::TypeRegistry::RegisterComponent<KodoExtension::Audio::AudioManager>("AudioManager");
    std::filesystem::create_directories(assets_ / "Prefabs");
  }
  ~WidgetsTest() override {
    // The current store is a static pointer to a member, so it is unset before that member is
    // destroyed.
    engine::SettingsStore::SetCurrent(nullptr);
    GameExtensions::SetUrlOpener(nullptr);
    // Subscribers capture the fixture, and the event is static, so a leftover one would be called
    // on a destroyed object in a later test.
    RateGUI::OnRate.Clear();
  }
  void Write(const std::string& path, const std::string& json) {
    std::ofstream(assets_ / (path + ".json")) << json;
  }
  engine::SceneObject* Make(const std::string& path) {
    engine::SceneObject* proto = engine::Resources::Get().LoadTemplate(path);
    // A non-fatal check, because gtest's fatal assertions cannot be used in a function that
    // returns a value. Null is handed on to the caller.
    EXPECT_NE(proto, nullptr) << path;
    return proto ? engine::Instantiate(*proto) : nullptr;
  }
  engine::MemorySettingsStore store_;
};

TEST_F(WidgetsTest, PressedButtonHalvesTheGapToItsPressedScaleEachFrameAndClicksWithItsSound) {
  Write("Prefabs/Audio", R"({"name": "Audio", "components": [{"type": "AudioManager"}]})");
  engine::SceneObject* audioObject = Make("Prefabs/Audio");
  ASSERT_NE(audioObject, nullptr);
  auto* audio = audioObject->GetComponent<KodoExtension::Audio::AudioManager>();
  Write("Prefabs/Button", R"({"name": "Play", "components": [{"type": "Image"}, {"type": "ButtonScale"}]})");
  auto* button = Make("Prefabs/Button")->GetComponent<KodoExtension::GUI::ButtonScale>();
  ASSERT_NE(button, nullptr);
  engine::ui::PointerEventData e;
  button->OnPointerDown(e);
  // The scale closes half the gap to 0.9 each frame: 1 to 0.95, then 0.925, then 0.9125.
  const float pressed[] = {0.95f, 0.925f, 0.9125f};
  for (float expected : pressed) {
    rt.Frame(screen_test::kStep);
    EXPECT_FLOAT_EQ(button->transform().localScale().x, expected);
  }
  button->OnPointerUp(e);
  rt.Frame(screen_test::kStep);
  // Released, it heads back to 1 by the same rule: the gap of 0.0875 halves to 0.04375, giving
  // 0.95625.
  EXPECT_FLOAT_EQ(button->transform().localScale().y, 0.95625f);

  std::vector<std::string> clicked;
  auto sub = KodoExtension::GUI::ButtonScale::OnClickButtonCallback.Subscribe(
      [&](const std::string& name) { clicked.push_back(name); });
  button->OnPointerClick(e);
  // Muting silences the sound only. The callback still fires, which is why two names but one
  // counted click are expected below.
  button->muteClickSound = true;
  button->OnPointerClick(e);
  // The event is static and the lambda refers to a local vector, so it must be removed before the
  // test returns.
  KodoExtension::GUI::ButtonScale::OnClickButtonCallback.Unsubscribe(sub);
  EXPECT_EQ(clicked, (std::vector<std::string>{"Play(Clone)", "Play(Clone)"}));
  EXPECT_EQ(audio->buttonClicks(), 1);
}

TEST_F(WidgetsTest, CountdownShowsThreeTwoOneAndFinishesASecondAfterOne) {
  Write("Prefabs/Timer", R"({"name": "Timer", "components": [{"type": "Text"}, {"type": "Timer"}]})");
  Timer* timer = Make("Prefabs/Timer")->GetComponent<Timer>();
  ASSERT_NE(timer, nullptr);
  engine::ui::Text* text = timer->sceneObject().GetComponent<engine::ui::Text>();
  int finished = 0;
  timer->CountDown(3, [&] { ++finished; });
  // The first value shows within the frame the countdown starts on.
  rt.Frame(screen_test::kStep);
  std::vector<std::string> shown{text->text};
  for (int s = 0; s < 2; ++s) {
    Run(1.0);
    shown.push_back(text->text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(finished, 0);
  // Stops two frames short of the end of the last second, so the pair of checks around the next
  // run pins the finish to within those frames.
  Run(1.0 - 2 * screen_test::kStep);
  EXPECT_EQ(finished, 0);
  Run(2 * screen_test::kStep);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(text->text, "1");  // 0 is never shown

  // Paused, it holds; ended for good, it never finishes.
  timer->CountDown(2, [&] { ++finished; });
  rt.Frame(screen_test::kStep);
  timer->StopCountDown(false);
  // Longer than the whole two-second countdown, so a pause that failed to hold would show as a
  // second finish.
  Run(3.0);
  EXPECT_EQ(finished, 1);
  timer->ContinueCountDown();
  Run(2.0);
  EXPECT_EQ(finished, 2);
  timer->CountDown(1, [&] { ++finished; });
  // Ended before any frame has run, and the callback is dropped with it, so the count stays at 2.
  timer->StopCountDown(true);
  Run(2.0);
  EXPECT_EQ(finished, 2);
}

TEST_F(WidgetsTest, FiveIconsArriveOneAfterAnotherAndFinishComesAfterTheFifth) {
  Write("Prefabs/JumpIcon",
        R"({"name": "JumpIcon", "components": [{"type": "RectTransform"}, {"type": "Image"},
      {"type": "JumpIcon", "iconImage": "."}]})");
  Write("Prefabs/Bar", R"({"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "GetPointBar",
      "destination": "Coin", "icon": "Sprites/coin"}],
    "children": [{"name": "Coin", "components": [{"type": "RectTransform", "anchoredPosition": [300, 500],
      "sizeDelta": [40, 40]}, {"type": "Image"}]}]})");
  auto* bar = Make("Prefabs/Bar")->GetComponent<KodoExtension::UI::GetPointBar>();
  ASSERT_NE(bar, nullptr);
  std::vector<double> arrivals;
  std::vector<float> bounceScales;
  // Stays at -1 if the finish callback never runs. Otherwise it holds how many icons had arrived
  // at that moment, so 5 proves the order.
  int finishedAfter = -1;
  bar->Get(
      5, {0, 0, 0}, [&] { arrivals.push_back(engine::Time::realtimeSinceStartup()); },
      [&] { finishedAfter = static_cast<int>(arrivals.size()); });
  int bounces = 0;
  float previous = 1;
  for (int i = 0; i < 3 * 64; ++i) {
    rt.Frame(screen_test::kStep);
    const float scale = bar->destination->transform().localScale().x;
    // Counts only the step from at most 1 to above 1, so a bounce that lasts several frames is
    // counted once.
    if (scale > 1.0f && previous <= 1.0f) ++bounces;
    previous = scale;
  }
  ASSERT_EQ(arrivals.size(), 5u);
  // The comparison is strict, so two icons landing at the same moment would fail.
  for (std::size_t i = 1; i < arrivals.size(); ++i) EXPECT_GT(arrivals[i], arrivals[i - 1]);
  EXPECT_EQ(finishedAfter, 5);
  EXPECT_EQ(bounces, 5);
  // Every icon went back to the pool.
  std::vector<KodoExtension::UI::JumpIcon*> icons;
  bar->sceneObject().GetComponentsInChildren(icons);
  EXPECT_TRUE(icons.empty());
}

// Hours and minutes do not wrap at the top unit: 3725 s is 1 h 2 min 5 s with hours, but 62 min 5
// s without, and 360000 s gives three hour digits. A negative time reads as zero.
TEST(TimerFormat, HoursMinutesAndSeconds) {
  struct Case {
    int second;
    TimerType type;
    const char* text;
  } cases[] = {{3725, TimerType::hour, "01:02:05"},    {59, TimerType::hour, "00:00:59"},
               {360000, TimerType::hour, "100:00:00"}, {3725, TimerType::minute, "62:05"},
               {65, TimerType::minute, "01:05"},       {42, TimerType::second, "42"},
               {-3, TimerType::minute, "00:00"}};
  for (const Case& c : cases) EXPECT_EQ(Timer::GetCountDownFormat(c.second, c.type), c.text) << c.second;
}

// Opens the rating prompt with five stars and records each answer and each address passed to the
// opener. Everything is in place before the prompt opens, and a failed opening leaves gui null, so
// each test checks it first.
class RateTest : public WidgetsTest {
 protected:
  RateTest() {
    std::string stars;
    for (int i = 1; i <= 5; ++i) {
      // Joins the star objects with commas, none before the first. Each star's image path leads to
      // its own object, so the third is named S3 and refers to Stars/S3.
      stars +=
          std::string(i > 1 ? "," : "") + R"({"name": "S)" + std::to_string(i) +
          R"(", "components": [{"type": "Image"}, {"type": "Button"}, {"type": "RateStar", "starImage": "Stars/S)" +
          std::to_string(i) + R"("}]})";
    }
    WriteScreen("RateGUI", "RateGUI", 0);
    // Opening the stream truncates the file, so this screen replaces whatever the path held
    // before.
    std::ofstream(assets_ / "GUI/RateGUI.json")
        << R"({"name": "RateGUI", "components": [{"type": "RateGUI", "activeSprite": "on", "deactiveSprite": "off",
          "stars": ["Stars/S1", "Stars/S2", "Stars/S3", "Stars/S4", "Stars/S5"], "closeButton": "Close"},
          {"type": "GUIAnim"}],
        "children": [{"name": "Stars", "children": [)"
        << stars << R"(]}, {"name": "Close", "components": [{"type": "Button"}]}]})";
    std::filesystem::create_directories(assets_ / "Datas/Configs");
    Write("Datas/Configs/StorePage",
          R"({"type": "StorePageConfig", "urlFormat": "https://store.example/{0}"})");
    // Stands in for the platform's opener and reports success, so a test can count openings
    // without launching a browser.
    GameExtensions::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    RateGUI::OnRate.Subscribe([this](int star) { answers.push_back(star); });
    kodotest::ErrorCapture log;
    gui = Controller().Open<RateGUI>();
    // Turns each error logged while opening into a test failure. ADD_FAILURE is non-fatal, as a
    // constructor requires.
    for (const auto& e : log.errors) ADD_FAILURE() << e;
    rt.Frame(screen_test::kStep);  // stars wire their buttons
  }
  std::vector<std::string> Sprites() const {
    std::vector<std::string> s;
    for (const auto& star : gui->stars) s.push_back(star->starImage->sprite);
    return s;
  }
  // Stars are numbered from 1 and the list from 0. The click event is invoked directly, without a
  // raycast.
  void Tap(int star) { gui->stars[static_cast<std::size_t>(star - 1)]->getButton->onClick.Invoke(); }

  RateGUI* gui = nullptr;
  std::vector<int> answers;
  std::vector<std::string> opened;
};

TEST_F(RateTest, ThreeStarsAnswerAtOnceAndCloseHalfASecondLaterWithoutTheStore) {
  ASSERT_NE(gui, nullptr);
  Tap(3);
  EXPECT_EQ(Sprites(), (std::vector<std::string>{"on", "on", "on", "off", "off"}));
  EXPECT_EQ(answers, std::vector<int>{3});
  Tap(5);  // during the delay: nothing
  EXPECT_EQ(answers, std::vector<int>{3});
  EXPECT_EQ(Sprites()[4], "off");
  // Two frames before the half second the prompt is still open, and three frames later, one past
  // it, it has closed.
  Run(0.5 - 2 * screen_test::kStep);
  EXPECT_TRUE(gui->sceneObject().activeSelf());
  Run(3 * screen_test::kStep);
  EXPECT_FALSE(gui->sceneObject().activeSelf());
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(PlayerDatas::IsRatedApp());
}

TEST_F(RateTest, FiveStarsOpenTheStoreAndThePromptNeverComesBack) {
  ASSERT_NE(gui, nullptr);
  int prompts = 0;
  auto sub = GameExtensions::OnShowRateGUI.Subscribe([&] { ++prompts; });
  Tap(5);
  EXPECT_EQ(answers, std::vector<int>{5});
  Run(0.5 + screen_test::kStep);
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_FALSE(gui->sceneObject().activeSelf());
  // The fifth call is one that would prompt.
  PlayerDatas::SetRateCount(4);
  // The stored count of 4 makes this the fifth call, so only the earlier five-star answer can hold
  // the prompt back.
  GameExtensions::RateApp();
  GameExtensions::OnShowRateGUI.Unsubscribe(sub);
  EXPECT_EQ(prompts, 0);
}

TEST_F(RateTest, CloseAnswersZeroAndAReopenTakesANewAnswer) {
  ASSERT_NE(gui, nullptr);
  gui->closeButton->onClick.Invoke();
  // No frame has run since the click, so closing this way skips the half-second delay.
  EXPECT_FALSE(gui->sceneObject().activeSelf());
  EXPECT_EQ(answers, std::vector<int>{0});
  gui->Open();
  // Reopening clears the stars.
  EXPECT_EQ(Sprites(), std::vector<std::string>(5, "off"));
  Tap(4);
  Run(0.5 + screen_test::kStep);
  EXPECT_EQ(answers, (std::vector<int>{0, 4}));
  // Four stars open the store as five do, while three do not, so the dividing line lies between 3
  // and 4.
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(RateTest, AnswerOutsideTheStarsIsLoggedAndIgnored) {
  ASSERT_NE(gui, nullptr);
  kodotest::ErrorCapture log;
  gui->OnSelect(0);
  gui->OnSelect(6);
  EXPECT_TRUE(answers.empty());
  // A rejected value must not count as the answer, otherwise the valid tap below would be ignored
  // like a second one.
  EXPECT_FALSE(gui->rated);
  ASSERT_EQ(log.errors.size(), 2u);
  EXPECT_NE(log.errors[1].find("6 stars"), std::string::npos);
  Tap(2);
  EXPECT_EQ(answers, std::vector<int>{2});
}

// Builds a black curtain that takes 0.3 s to close, waits 0.2 s and takes 0.3 s to open. One frame
// runs before the tests begin.
class TransitionTest : public WidgetsTest {
 protected:
  TransitionTest() {
    Write("Prefabs/Transition", R"({"name": "Transition", "components": [{"type": "TransitionGUI",
        "timeOpen": 0.3, "timeWait": 0.2, "timeClose": 0.3, "curtain": "Curtain"}],
      "children": [{"name": "Curtain", "components": [{"type": "Image", "color": "#000000FF"}]}]})");
    transition = Make("Prefabs/Transition")->GetComponent<KodoExtension::GUI::TransitionGUI>();
    rt.Frame(screen_test::kStep);
  }
  /// Records the real time of each callback.
  std::function<void()> At(std::vector<double>& when) {
    // The start time is read when the callback runs, so a test may set it after calling this but
    // before the transition begins. The vector is held by reference and must outlive the
    // transition.
    return [this, &when] { when.push_back(engine::Time::realtimeSinceStartup() - start); };
  }
  KodoExtension::GUI::TransitionGUI* transition = nullptr;
  double start = 0;
};

TEST_F(TransitionTest, CallbacksComeAtTheCurtainsTimesAndTouchesAreBlockedWhileItCovers) {
  ASSERT_NE(transition, nullptr);
  engine::ui::Image* curtain = transition->curtain.Get();
  EXPECT_FALSE(curtain->sceneObject().activeSelf());
  std::vector<double> endClose, startOpen, finish;
  start = engine::Time::realtimeSinceStartup();
  transition->ShowTransition(At(endClose), At(startOpen), At(finish));
  EXPECT_TRUE(transition->IsShowing());
  EXPECT_TRUE(curtain->sceneObject().activeSelf());
  EXPECT_TRUE(curtain->raycastTarget);
  // Halfway through the 0.3 s closing. The wide alpha band below allows for frame timing and for
  // the shape of the fade.
  Run(0.15);
  EXPECT_GT(curtain->color.a, 0.2f);
  EXPECT_LT(curtain->color.a, 0.8f);
  Run(1.0);
  ASSERT_EQ(endClose.size(), 1u);
  ASSERT_EQ(startOpen.size(), 1u);
  ASSERT_EQ(finish.size(), 1u);
  // Each wait ends on the first frame past it, so each step may come up to a frame late.
  EXPECT_NEAR(endClose[0], 0.3, 3 * screen_test::kStep);
  // Closing plus the wait: 0.3 + 0.2 = 0.5 s. Opening adds another 0.3 s for the finish at 0.8.
  EXPECT_NEAR(startOpen[0], 0.5, 3 * screen_test::kStep);
  EXPECT_NEAR(finish[0], 0.8, 3 * screen_test::kStep);
  EXPECT_FALSE(transition->IsShowing());
  EXPECT_FALSE(curtain->sceneObject().activeSelf());
  EXPECT_FALSE(curtain->raycastTarget);
}

TEST_F(TransitionTest, ASecondTransitionDropsTheFirstsCallbacksAndStartsFromClear) {
  ASSERT_NE(transition, nullptr);
  std::vector<double> first, second;
  transition->ShowTransition(At(first), At(first), At(first));
  // Shorter than the 0.3 s closing, so none of the first transition's callbacks is due yet.
  Run(0.25);
  transition->ShowTransition(nullptr, nullptr, At(second));
  // The fade was most of the way to opaque. The new call sets it back to clear at once, before a
  // frame runs.
  EXPECT_FLOAT_EQ(transition->curtain->color.a, 0.0f);
  Run(1.0);
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second.size(), 1u);
}

}  // namespace
