#pragma once
// Plain records one runtime keeps for the static facades (Time, Application, Camera::main, Light::sun,
// the UI's canvases and event systems, world text labels). Kept apart from runtime.h so that the
// facades' headers can read a runtime's members inline.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Light;
class VirtualCamera;
namespace ui {
class Canvas;
class EventSystem;
class TextLabel;
}  // namespace ui

namespace detail {

struct TimeState {
  double time = 0;
  float deltaTime = 0;
  double unscaledTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 1.0f / 50.0f;
  double fixedTime = 0;
  float maximumDeltaTime = 1.0f / 3.0f;
  std::uint64_t frameCount = 0;
  bool inPhysics = false;
};

/// What the game asks of its run and what the platform reports about it, as Application shows them.
struct RunState {
  int targetFrameRate = -1;
  bool keepScreenOn = false;
  bool focused = true;
  bool paused = false;
};

/// A component's place in a list of its runtime while it is enabled. It leaves the list it joined,
/// whichever runtime is current when it is disabled.
template <class T>
class ListEntry {
 public:
  void Join(std::vector<T*>& list, T* self) {
    Leave(self);
    list.push_back(self);
    list_ = &list;
  }
  void Leave(T* self) {
    if (list_) std::erase(*list_, self);
    list_ = nullptr;
  }

 private:
  std::vector<T*>* list_ = nullptr;
};

}  // namespace detail

/// Enabled components that the frame looks up by kind, each list in enable order.
struct EnabledComponents {
  std::vector<Camera*> cameras;
  std::vector<Light*> lights;
  std::vector<VirtualCamera*> virtualCameras;
  /// Grows with every virtual camera enable (the later one wins a priority tie).
  std::uint64_t virtualCameraActivations = 0;
  std::vector<ui::Canvas*> canvases;
  /// Grows with every canvas enable (the later one is on top among equal sort orders).
  std::uint64_t canvasEnables = 0;
  std::vector<ui::EventSystem*> eventSystems;
  std::vector<ui::TextLabel*> textLabels;
};

}  // namespace engine
