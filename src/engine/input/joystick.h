#pragma once
// An on-screen stick: a background ring and a handle inside it, driven by one finger through the UI
// pointer events. input() is x right, y up, length 0..1 (0 inside the dead zone); the handle sits at
// input x background radius x handleRange (canvas units). Needs a raycast-target graphic on its object.
#include <array>
#include <utility>

#include "engine/assets/type_registry.h"
#include "engine/core/event.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

enum class AxisOptions { Both, Horizontal, Vertical };

class Joystick : public ui::UIBehaviour,
                 public ui::IPointerDownHandler,
                 public ui::IDragHandler,
                 public ui::IPointerUpHandler {
 public:
  /// How far the handle travels, in background radii; kept non-negative.
  float handleRange = 1;
  /// Input length below which the stick reads zero (0..1); kept non-negative.
  float deadZone = 0;
  AxisOptions axisOptions = AxisOptions::Both;
  /// Horizontal() / Vertical() read -1, 0 or 1 (see SnapFloat).
  bool snapX = false;
  bool snapY = false;
  Ref<ui::RectTransform> background;
  Ref<ui::RectTransform> handle;

  /// Raised after the stick moved on a press and on every drag; on release before input is zeroed.
  Event<> OnPointerDownCallBack;
  Event<> OnDragCallBack;
  Event<> OnPointerUpCallBack;

  static void Reflect(TypeBuilder<Joystick>& t) {
    t.Field("handleRange", &Joystick::handleRange)
        .Field("deadZone", &Joystick::deadZone)
        .Field("axisOptions", &Joystick::axisOptions)
        .Field("snapX", &Joystick::snapX)
        .Field("snapY", &Joystick::snapY)
        .Field("background", &Joystick::background)
        .Field("handle", &Joystick::handle);
  }

  /// Makes the settings non-negative and centres background pivot and handle. Runs on the first frame
  /// unless someone called it earlier; calling it again is harmless.
  virtual void SetUp();

  Vector2 input() const { return input_; }
  float Horizontal() const { return snapX ? SnapFloat(input_.x, AxisOptions::Horizontal) : input_.x; }
  float Vertical() const { return snapY ? SnapFloat(input_.y, AxisOptions::Vertical) : input_.y; }
  /// Horizontal() and Vertical(); with both snaps on a diagonal reads (+-1, +-1).
  Vector2 Direction() const { return {Horizontal(), Vertical()}; }

  /// 0 for 0. For a one-axis stick the sign of value; for both axes 0 when the stick points within
  /// 22.5 degrees of straight up or down (horizontal axis) or of sideways (vertical axis), else the sign.
  float SnapFloat(float value, AxisOptions snapAxis) const;

  /// A screen point as the anchored position of the background inside this joystick's rectangle.
  Vector2 ScreenPointToAnchoredPosition(Vector2 screenPoint) const;

  /// The finger that holds the stick, or -1.
  int activePointer() const { return pointerId_; }

  void OnPointerDown(ui::PointerEventData& e) override;
  void OnDrag(ui::PointerEventData& e) override;
  void OnPointerUp(ui::PointerEventData& e) override;
  /// Lets go whatever finger holds it (focus loss, pause, disabled area): input zero, handle centred.
  virtual void Release();

  void OnFirstFrame() override {
    if (!setUp_) SetUp();
  }
  void OnDisable() override;

 protected:
  /// magnitude and normalised describe the raw input (already cut to the allowed axis); radius is the
  /// background's half size in canvas units. Applies the dead zone and clamps to length 1.
  virtual void HandleInput(float magnitude, Vector2 normalised, Vector2 radius);
  /// Moves the stick for a finger at a screen point.
  void Follow(Vector2 screenPoint);
  /// Zeroes input and centres the handle, without callbacks.
  void ResetStick();

  Vector2 input_;

 private:
  void PlaceHandle(Vector2 radius);

  bool setUp_ = false;
  int pointerId_ = -1;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::AxisOptions> {
  static constexpr bool kDefined = true;
  static constexpr std::array<std::pair<engine::AxisOptions, const char*>, 3> kValues{{
      {engine::AxisOptions::Both, "Both"},
      {engine::AxisOptions::Horizontal, "Horizontal"},
      {engine::AxisOptions::Vertical, "Vertical"},
  }};
};
