// Bytes as a replay file (--replay): loaded, then delivered frame by frame as the app does, to the
// keyboard, the mouse, the app's focus and pause, the finger registry and an event system over a small
// screen of widgets that follow fingers (a touch stick, a button, a slider, a scroll view, a text input).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/dynamic_joystick.h"
#include "engine/input/input.h"
#include "engine/input/input_replayer.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"

namespace {

using namespace engine;
using namespace engine::ui;

template <class T = Image>
T* Make(SceneObject& parent, const char* name, Vector2 anchor, Vector2 pos, Vector2 size) {
  SceneObject* o = SceneObject::Create(name, &parent);
  RectTransform& rt = RectTransform::Require(*o);
  rt.anchorMin = rt.anchorMax = anchor;
  rt.anchoredPosition = pos;
  rt.SetSizeDelta(size);
  return o->AddComponent<T>();
}

struct Setup {
  Runtime rt;
  EventSystem* events = nullptr;

  Setup() {
    Log::SetStderr(false);  // each bad line logs one; libFuzzer's output stays readable
    Screen::Reset();
    events = &EventSystem::Ensure();
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();

    Image* area = Make(*canvas, "StickArea", {0, 0}, {200, 300}, {400, 600});
    Image* bg = Make(area->sceneObject(), "Background", {0.5f, 0.5f}, {0, 0}, {200, 200});
    Image* knob = Make(bg->sceneObject(), "Handle", {0.5f, 0.5f}, {0, 0}, {50, 50});
    bg->raycastTarget = knob->raycastTarget = false;
    auto* stick = area->sceneObject().AddComponent<DynamicJoystick>();
    stick->background = &bg->rectTransform();
    stick->handle = &knob->rectTransform();

    Make(*canvas, "Button", {0, 0}, {600, 100}, {100, 100})->sceneObject().AddComponent<Button>();

    Image* track = Make(*canvas, "Slider", {0, 0}, {500, 900}, {200, 20});
    Image* fill = Make(track->sceneObject(), "Fill", {0, 0}, {0, 0}, {0, 0});
    fill->raycastTarget = false;
    track->sceneObject().AddComponent<Slider>()->fillRect = &fill->rectTransform();

    Image* view = Make(*canvas, "Viewport", {0, 0}, {500, 500}, {300, 300});
    view->sceneObject().AddComponent<RectMask2D>();
    Image* content = Make(view->sceneObject(), "Content", {0, 1}, {0, 0}, {300, 1000});
    content->rectTransform().SetPivot({0, 1});
    view->sceneObject().AddComponent<ScrollRect>()->content = &content->rectTransform();

    Image* box = Make(*canvas, "Name", {0, 0}, {360, 1200}, {400, 80});
    box->sceneObject().AddComponent<InputField>()->characterLimit = 16;
    rt.Frame(1.0f / 60);  // first frame: set-up and layout
  }

  // What one input leaves behind must not reach the next.
  void Reset() {
    events->CancelPointers();
    events->SetSelected(nullptr);
    Input::Reset();
    Keyboard::Reset();
    Mouse::Reset();
    Application::SetFocused(true);
    Application::SetPaused(false);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  InputReplayer replay;
  std::string error;
  if (replay.LoadText(text, "fuzz input", error)) {
    // One frame per frame that has events: frame numbers may be far apart.
    while (!replay.finished()) {
      replay.DeliverFrame(replay.nextFrame());
      setup.rt.Frame(1.0f / 60);
    }
  }
  setup.Reset();
  return 0;
}
