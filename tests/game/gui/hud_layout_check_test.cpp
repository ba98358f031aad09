// The play screen on every screen from 540x960 to 2400x1080: nothing covers the controls a thumb
// needs, nothing leaves the screen, every button takes a fingertip.
#include "game/gui/hud_layout_check.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/store/memory_settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/install.h"

namespace {

using engine::SceneObject;

class HudLayoutCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Game::Install();
    engine::SettingsStore::SetCurrent(&store);
    engine::Log::SetStderr(false);
    engine::Screen::Reset();
    rt = std::make_unique<engine::Runtime>();
  }
  void TearDown() override {
    rt.reset();
    engine::Screen::Reset();
    engine::Log::SetStderr(true);
    engine::SettingsStore::SetCurrent(nullptr);
  }
  /// An element with an image under `parent`, anchored at `anchor` with its centre `at` from there.
  static SceneObject* Element(SceneObject* parent, const char* name, engine::Vector2 anchor,
                              engine::Vector2 at, engine::Vector2 size) {
    SceneObject* o = SceneObject::Create(name, parent);
    auto& r = engine::ui::RectTransform::Require(*o);
    r.SetAnchors(anchor, anchor);
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(at);
    o->AddComponent<engine::ui::Image>()->raycastTarget = false;
    return o;
  }
  static std::string Lines(const std::vector<std::string>& faults) {
    std::string all;
    for (const auto& f : faults) all += f + "\n";
    return all;
  }
  static int Count(const std::vector<std::string>& faults, const std::string& text) {
    int n = 0;
    for (const auto& f : faults) n += f.find(text) != std::string::npos;
    return n;
  }

  engine::MemorySettingsStore store;
  std::unique_ptr<engine::Runtime> rt;
};

TEST_F(HudLayoutCheckTest, ThePlayScreenFitsEverySizeAtLowAndHighDensity) {
  for (const float dpi : {160.0f, 480.0f}) {
    SCOPED_TRACE(dpi);
    engine::Screen::SetDpi(dpi);
    const std::vector<std::string> faults = HudLayoutCheck{}.CheckAll(*rt);
    EXPECT_TRUE(faults.empty()) << Lines(faults);
  }
}

// The authored screen with a banner dropped over the jump button, a title hanging off the top, and a
// small button on a screen without the touch rule: each is told, by name and what it covers.
TEST_F(HudLayoutCheckTest, AnElementOverAControlOffTheScreenOrTooSmallToTouchIsTold) {
  engine::Screen::SetSize(1280, 720);
  const SceneObject* proto = rt->resources().LoadTemplate("GUI/PlayGUIS");
  ASSERT_NE(proto, nullptr);
  SceneObject* play = engine::Instantiate(*proto);
  engine::Transform* found = play->transform().Find("Content");
  ASSERT_NE(found, nullptr);
  SceneObject* content = &found->sceneObject();
  Element(content, "Banner", {1, 0}, {-150, 170}, {300, 60});
  Element(content, "Title", {0.5f, 1}, {0, 10}, {300, 60});
  SceneObject* other = SceneObject::Create("Other");
  engine::ui::RectTransform::Require(*other);
  other->AddComponent<engine::ui::Canvas>();
  Element(other, "Tiny", {0.5f, 0.5f}, {0, 0}, {20, 20})->AddComponent<engine::ui::Button>();
  other->transform().Find("Tiny")->GetComponent<engine::ui::Image>()->raycastTarget = true;
  rt->Frame(1.0f / 60);
  rt->Frame(1.0f / 60);
  // Shown after the screen's first frame, which starts it on the normal controls.
  content->transform().Find("FlyGroup")->sceneObject().SetActive(true);
  rt->Frame(1.0f / 60);

  const std::vector<std::string> faults = HudLayoutCheck{}.Measure({play, other});
  EXPECT_EQ(Count(faults, "Banner covers the jump button"), 1) << Lines(faults);
  EXPECT_EQ(Count(faults, "Banner covers the fly down button"), 1) << "the fly buttons show in its place";
  EXPECT_EQ(Count(faults, "Title is off the screen"), 1) << Lines(faults);
  EXPECT_EQ(Count(faults, "Tiny takes touches over 20 x 20 px, under 48"), 1) << Lines(faults);
  EXPECT_EQ(faults.size(), 4u) << Lines(faults);

  HudLayoutCheck moved;
  moved.zones.push_back({"the hint", "Content/NoSuchHint"});
  EXPECT_EQ(Count(moved.Measure({play}), "the hint (Content/NoSuchHint) is not on any screen"), 1)
      << "a control the check cannot find is a fault, not a pass";
}

}  // namespace
