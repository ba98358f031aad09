#pragma once
// The steering touch area. A finger landing anywhere on it brings the joystick there and drives it;
// every frame the steering vector (keyboard axes when a key is held, else the joystick) is raised on
// OnChangeMoveInput, zero included. Focus or pause changes and disabling the area let the stick go.
// The joystick must not catch touches itself (no raycast-target graphic on it or its parts), so every
// touch comes through here. All canvases are screen overlays, so no camera takes part.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/input/joystick.h"
#include "engine/math/vector.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

class ControlPositionJoyStick : public engine::Component,
                                public engine::ui::IPointerDownHandler,
                                public engine::ui::IDragHandler,
                                public engine::ui::IPointerUpHandler {
 public:
  /// The joystick driven (a CustomDynamicJoystick in the game); switch it with SetMainJoyStick.
  engine::Ref<engine::Joystick> _mJoyStick;
  /// Hide the joystick while no finger holds it.
  bool disableWhenNotUse = false;
  /// Looked up at creation and by SetMainJoyStick.
  engine::Ref<engine::ui::RectTransform> JoyStickParent;
  engine::Ref<engine::ui::RectTransform> JoyStickRect;
  engine::Ref<engine::ui::EventSystem> eventSystem;
  engine::Ref<engine::ui::Canvas> _mCanvas;
  engine::Ref<engine::ui::RectTransform> _mCanvasRect;

  /// The steering vector, once per frame: x right, y up, length 0..1.
  static inline engine::Event<engine::Vector2> OnChangeMoveInput;
  /// A finger landed on the area.
  static inline engine::Event<> OnStartTouch;

  static void Reflect(engine::TypeBuilder<ControlPositionJoyStick>& t) {
    t.Field("_mJoyStick", &ControlPositionJoyStick::_mJoyStick)
        .Field("disableWhenNotUse", &ControlPositionJoyStick::disableWhenNotUse);
  }

  /// Unhooks the previous joystick, hooks and sets up this one, shows it unless disableWhenNotUse.
  void SetMainJoyStick(engine::Joystick* joystick);

  void OnCreate() override;
  void OnDisable() override;
  void FrameTick() override;
  void OnPointerDown(engine::ui::PointerEventData& e) override;
  void OnDrag(engine::ui::PointerEventData& e) override;
  void OnPointerUp(engine::ui::PointerEventData& e) override;

 protected:
  // Hooked to the joystick's callback lists; nothing here.
  virtual void OnPointerUpCallback() {}
  virtual void OnPointerDownCallback() {}
  virtual void OnDragCallback() {}
  /// Runs in SetMainJoyStick before the joystick's set-up; nothing here.
  virtual void Init() {}

 private:
  void Hook(engine::Joystick& joystick);
  void Unhook(engine::Joystick& joystick);
  void ShowJoystick(bool show);
  /// Lets go of the stick (input zero) and hides it when disableWhenNotUse.
  void ReleaseJoystick();
  void OnApplicationStateChanged(bool);
  /// The anchored position that puts JoyStickRect's pivot under a screen point.
  bool AnchoredPositionAt(engine::Vector2 screenPoint, engine::Vector2& out) const;
};
