#pragma once
// A runtime with a 720 x 1280 screen, an event system and helpers that build UI trees in code.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace ui_test {

using namespace engine;
using namespace engine::ui;

inline void ExpectNear(Vector2 a, Vector2 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    Screen::Reset();
    es_ = &EventSystem::Ensure();
  }
  ~UiTest() override { Screen::Reset(); }

  Canvas* MakeCanvas(const std::string& name, int sortOrder = 0) {
    SceneObject* o = SceneObject::Create(name);
    auto* c = o->AddComponent<Canvas>();
    c->sortOrder = sortOrder;
    return c;
  }

  /// A child rectangle at a point anchor with its pivot in the middle.
  template <class T = Image>
  T* Make(Component& parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size) {
    SceneObject* o = SceneObject::Create(name, &parent.sceneObject());
    RectTransform& rt = RectTransform::Require(*o);
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = pos;
    rt.SetSizeDelta(size);
    return o->AddComponent<T>();
  }

  /// A button with its image, centred at a screen point (canvas without scaler: units are pixels).
  Button* MakeButton(Component& parent, const std::string& name, Vector2 centre, Vector2 size = {100, 100}) {
    Image* img = Make(parent, name, {0, 0}, centre, size);
    return img->sceneObject().AddComponent<Button>();
  }

  void Tap(int finger, Vector2 p) {
    es_->PointerDown(finger, p);
    es_->PointerUp(finger, p);
  }

  Runtime rt_;
  EventSystem* es_ = nullptr;
};

/// Counts an event's invocations.
struct Counter {
  int n = 0;
  template <class E>
  void Watch(E& e) {
    e.Subscribe([this](auto&&...) { ++n; });
  }
};

}  // namespace ui_test
