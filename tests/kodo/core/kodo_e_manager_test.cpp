/*
 * Covers two linked behaviours of KodoEManager: a counted pause that sets the global time scale,
 * and a click tutorial that holds one such pause while its overlay shows. The pause rows drive
 * Pause and UnPause on a shared manager and read back scale, counter and IsPaused. The tutorial
 * cases write a JSON template under a temporary resource root, show it on a canvas and call
 * FinishTutorial by hand to stand in for the tap. Resources must point at that root before the
 * first show, since the template is loaded from there.
 */
#include "kodo/core/kodo_e_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/store/log_capture.h"
#include "engine/store/temp_dir.h"
#include "kodo/install.h"
#include "kodo/pool/pool_objects.h"

namespace {

using engine::SceneObject;
using engine::Time;
using KodoExtension::ClickTutorial;
using KodoExtension::KodoEManager;

// The manager lives in the scene of this runtime, so the counter does not carry over to another
// test.
class PauseTest : public ::testing::Test {
 protected:
  engine::Runtime rt;
};

// Each row is a sequence of 'P' (Pause) and 'U' (UnPause) and the state after it.
struct PauseCase {
  const char* steps;
  float timeScale;
  // Signed on purpose: an UnPause without a matching Pause takes it below zero.
  int count;
  bool paused;
};

// PPU counts 1, 2, 1 and stays frozen, because only the last matching UnPause restores the scale.
// UP counts -1, 0: Pause freezes time whatever the count is, while IsPaused follows the count and
// so stays false.
TEST_F(PauseTest, CountedPause) {
  const PauseCase cases[] = {
      {"P", 0, 1, true},     {"PP", 0, 2, true},  {"PPU", 0, 1, true},  // one request is still open
      {"PPUU", 1, 0, false}, {"U", 1, -1, false},                       // not clamped
      {"UP", 0, 0, false},                                              // frozen, yet not counted as paused
      {"UPU", 1, -1, false},
  };
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(c.steps);
    // The rows share one manager, so both values are put back first; otherwise the -1 left by the
    // U row would shift the rows after it.
    KodoEManager::Ins()->numPaused = 0;
    Time::SetTimeScale(1);
    for (const char* s = c.steps; *s; ++s) {
      if (*s == 'P') {
        KodoEManager::Pause();
      } else {
        KodoEManager::UnPause();
      }
    }
    EXPECT_EQ(Time::timeScale(), c.timeScale);
    EXPECT_EQ(KodoEManager::Ins()->numPaused, c.count);
    EXPECT_EQ(KodoEManager::IsPaused(), c.paused);
  }
}

class ClickTutorialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KodoExtension::Install();
    // The root is set through a static call and would outlast this test, so the old value is kept
    // for TearDown.
    previousRoot_ = engine::Resources::root();
    engine::Resources::SetRoot(assets_.path());
    // An ofstream does not create folders, so WriteTemplate needs this one to exist.
    std::filesystem::create_directories(assets_ / "Prefabs");
    canvas = SceneObject::Create("Canvas");
    // Away from the origin, so an overlay that ignored its canvas would fail the position check.
    canvas->transform().SetPosition({10, 0, 0});
    button = SceneObject::Create("PlayButton", canvas);
  }
  // Runs before the members are destroyed, so the root stops pointing at the temporary directory
  // while that still exists.
  void TearDown() override { engine::Resources::SetRoot(previousRoot_); }

  // The unnamed stream closes at the end of the statement, so the text is on disk before the next
  // call reads it. An existing file is overwritten.
  void WriteTemplate(const std::string& json) {
    std::ofstream(assets_ / "Prefabs/ClickTutorial.json") << json;
  }
  void WriteGoodTemplate() {
    WriteTemplate(R"({"name": "ClickTutorial", "components": [{"type": "ClickTutorial"}]})");
  }
  // Null before a tutorial shows and again once the overlay has gone back to the pool.
  ClickTutorial* Showing() const { return canvas->GetComponentInChildren<ClickTutorial>(); }

  // Declared before rt and so destroyed after it: the scene is torn down while the directory is
  // still there.
  testing_support::TempDir assets_;
  std::string previousRoot_;
  engine::Runtime rt;
  SceneObject* canvas = nullptr;
  SceneObject* button = nullptr;
};

TEST_F(ClickTutorialTest, PausesUntilTheButtonIsTappedThenReturnsToThePool) {
  WriteGoodTemplate();
  testing_support::LogCapture log;
  // A counter rather than a flag, so that a callback run twice would show.
  int finished = 0;
  KodoEManager::ShowClickTutorial(&canvas->transform(), &button->transform(), [&] { ++finished; });

  ClickTutorial* tutorial = Showing();
  // Stops the test here on null, since the lines below dereference the pointer.
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(tutorial->transform().position(), (engine::Vector3{10, 0, 0}));
  EXPECT_EQ(tutorial->currentButton(), &button->transform());
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, {"Tutorial for PlayButton"}));
  EXPECT_TRUE(KodoEManager::Ins()->isShowingClickTutorial);
  EXPECT_NE(KodoEManager::Ins()->tutorialTemplate.Get(), nullptr);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(KodoEManager::IsPaused());

  // A second request while one shows is dropped with its callback.
  int secondFinished = 0;
  KodoEManager::ShowClickTutorial(&canvas->transform(), &button->transform(), [&] { ++secondFinished; });
  // Still 1: a dropped request must not take a pause, because no overlay of its own would ever
  // release it.
  EXPECT_EQ(KodoEManager::Ins()->numPaused, 1);

  tutorial->FinishTutorial();
  // A repeated release would take the counter to -1 and run the callback again; the checks below
  // rule out both.
  tutorial->FinishTutorial();  // a second tap changes nothing
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(secondFinished, 0);
  EXPECT_FALSE(KodoEManager::Ins()->isShowingClickTutorial);
  EXPECT_EQ(KodoEManager::Ins()->numPaused, 0);
  EXPECT_EQ(Time::timeScale(), 1);
  // The pointer may still be used after finishing because the overlay is parked, not destroyed.
  EXPECT_TRUE(tutorial->IsInPool());
  EXPECT_EQ(Showing(), nullptr);

  // The next one reuses the parked overlay.
  KodoEManager::ShowClickTutorial(&canvas->transform(), &button->transform(), nullptr);
  EXPECT_EQ(Showing(), tutorial);
  tutorial->FinishTutorial();  // no callback given: still releases the pause
  EXPECT_EQ(Time::timeScale(), 1);
}

// The count goes 1, 2, 1: the tutorial gives back only the pause it took, so the earlier one keeps
// the scale at 0.
TEST_F(ClickTutorialTest, AnotherOpenPauseKeepsTheGameFrozenAfterTheTutorial) {
  WriteGoodTemplate();
  KodoEManager::Pause();
  KodoEManager::ShowClickTutorial(&canvas->transform(), &button->transform(), nullptr);
  ASSERT_NE(Showing(), nullptr);
  Showing()->FinishTutorial();
  EXPECT_EQ(KodoEManager::Ins()->numPaused, 1);
  EXPECT_EQ(Time::timeScale(), 0);
}

// A tutorial that cannot show still runs its callback, so a caller waiting for it can go on. It
// logs the reason and leaves neither the showing flag nor a pause behind.
TEST_F(ClickTutorialTest, UnusableTemplateOrButtonFinishesAtOnce) {
  struct Case {
    const char* name;
    const char* json;  // nullptr: no file
    bool withButton;
    const char* error;
  };
  const Case cases[] = {
      {"missing file", nullptr, true, "Prefabs/ClickTutorial"},
      {"no ClickTutorial component", R"({"name": "ClickTutorial"})", true, "has no ClickTutorial component"},
      {"no button", R"({"name": "ClickTutorial", "components": [{"type": "ClickTutorial"}]})", false,
       "no button"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // While this inner runtime lives, new objects and the manager belong to it, which is why each
    // row builds its own canvas and button instead of using the fixture's.
    engine::Runtime local;  // fresh resource cache and manager per case
    SceneObject* localCanvas = SceneObject::Create("Canvas");
    SceneObject* localButton = SceneObject::Create("PlayButton", localCanvas);
    // Clears what the previous row wrote. Removing a file that is not there returns false and does
    // not throw, so the first row passes too.
    std::filesystem::remove(assets_ / "Prefabs/ClickTutorial.json");
    if (c.json) WriteTemplate(c.json);
    testing_support::LogCapture log;
    int finished = 0;
    KodoEManager::ShowClickTutorial(&localCanvas->transform(),
                                    c.withButton ? &localButton->transform() : nullptr, [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(log.HasError({c.error}));
    EXPECT_FALSE(KodoEManager::Ins()->isShowingClickTutorial);
    EXPECT_EQ(KodoEManager::Ins()->numPaused, 0);
    EXPECT_EQ(Time::timeScale(), 1);
  }
}

}  // namespace
