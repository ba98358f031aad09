#pragma once
// Touch and text input for the UI. Pointer calls are dispatched at once, so the app feeds the frame's
// input before the frame ticks. One current event system: the current runtime's last one enabled.
//
// Hit testing: root canvases from the highest sort order down; inside a canvas, later siblings and
// children are above earlier ones and their parents. A graphic is hit when it is active and enabled,
// has raycastTarget, its UI groups block touches, the point is inside its (scaled) rectangle and no
// RectMask2D above clips it, and every IRaycastFilter on it and its parents accepts the point. A group
// that is not interactable still catches touches; only its selectables ignore them.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/runtime_state.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/pointer_event_data.h"

namespace engine::ui {

class Canvas;
class Graphic;

class EventSystem final : public Component {
 public:
  /// Pixels a finger may move from where it pressed and still click (and before a drag begins).
  float pixelDragThreshold = 10;

  static void Reflect(TypeBuilder<EventSystem>& t) {
    t.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
  }

  /// The last enabled event system, or nullptr.
  static EventSystem* Current();
  /// The current one, created on a new "EventSystem" object when there is none.
  static EventSystem& Ensure();

  void PointerDown(int fingerId, Vector2 screenPos);
  void PointerMove(int fingerId, Vector2 screenPos);
  void PointerUp(int fingerId, Vector2 screenPos);
  /// Releases every finger without clicks (the app lost focus or paused).
  void CancelPointers();
  /// The wheel over `screenPos`: the nearest IScrollHandler on the object hit or above it takes it.
  void Scroll(Vector2 screenPos, Vector2 lines);
  /// The state of a finger that is down, or nullptr.
  const PointerEventData* pointer(int fingerId) const;
  int pointerCount() const { return static_cast<int>(pointers_.size()); }

  /// Typing as a player would, into the selected object (an InputField that has focus). Broken UTF-8 is
  /// repaired with an error line.
  void SubmitText(std::string_view utf8);
  void SubmitKey(TextKey key);

  SceneObject* selected() const { return selected_.Get(); }
  /// Deselects the old object and selects the new one (nullptr clears).
  void SetSelected(SceneObject* object);

  /// The topmost graphic at a screen point, or nullptr.
  Graphic* RaycastGraphic(Vector2 screenPoint);
  /// Its object, or nullptr.
  SceneObject* Raycast(Vector2 screenPoint);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Finger {
    PointerEventData data;
    Ref<SceneObject> entered;
  };
  Finger* Find(int fingerId);
  void Release(Finger& f, Vector2 pos, bool allowClick);
  void UpdateEntered(Finger& f, SceneObject* hit);

  std::vector<std::unique_ptr<Finger>> pointers_;
  // Released fingers, kept so a tap allocates nothing once one finger has been down.
  std::vector<std::unique_ptr<Finger>> spareFingers_;
  Ref<SceneObject> selected_;
  bool selecting_ = false;
  std::vector<Canvas*> canvases_;
  detail::ListEntry<EventSystem> listed_;
};

}  // namespace engine::ui
