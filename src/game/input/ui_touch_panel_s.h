#pragma once
// The camera drag area: follows the finger that pressed it and raises its movement in screen pixels
// on OnChangeInput, once per frame in which it moved. The first movement after a press only re-bases
// the position, so landing a finger never jerks the camera. A second finger does not take it over.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/vector.h"
#include "engine/ui/event_interfaces.h"

class UITouchPanelS : public engine::Component,
                      public engine::ui::IPointerDownHandler,
                      public engine::ui::IPointerUpHandler {
 public:
  static constexpr float kDisableClearSeconds = 0.1f;

  bool isTouched = false;
  /// Screen pixels, z 0.
  engine::Vector3 lastTouchPosition;
  /// The next movement only re-bases lastTouchPosition.
  bool resetTouch = false;
  int touchedFingerID = -1;

  /// Finger movement in screen pixels (x right, y up).
  static inline engine::Event<engine::Vector2> OnChangeInput;

  static void Reflect(engine::TypeBuilder<UITouchPanelS>&) {}

  void OnCreate() override;
  void OnDisable() override;
  void FrameTick() override;
  void OnPointerDown(engine::ui::PointerEventData& e) override;
  void OnPointerUp(engine::ui::PointerEventData& e) override;

 private:
  void OnApplicationStateChanged(bool);
};
