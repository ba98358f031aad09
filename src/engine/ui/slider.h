#pragma once
// A value between minValue and maxValue, set by pressing or dragging along its rectangle. The fill
// rectangle's anchors and the handle's anchors follow the value.
#include <array>
#include <utility>

#include "engine/core/event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable, public IBeginDragHandler, public IDragHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Event<float> onValueChanged;

  static void Reflect(TypeBuilder<Slider>& t) {
    t.Base<Selectable>()
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect);
  }

  /// Clamped to the range (and rounded with wholeNumbers); onValueChanged when it changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  /// 0..1 along the direction.
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData&) override {}
  void OnDrag(PointerEventData& e) override;

 protected:
  void OnUiCreate() override;

 private:
  void Set(float v, bool notify);
  float Clamp(float v) const;
  void FollowPointer(Vector2 screenPoint);
  void UpdateVisuals();
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::SliderDirection> {
  static constexpr bool kDefined = true;
  static constexpr std::array<std::pair<engine::ui::SliderDirection, const char*>, 4> kValues{{
      {engine::ui::SliderDirection::LeftToRight, "LeftToRight"},
      {engine::ui::SliderDirection::RightToLeft, "RightToLeft"},
      {engine::ui::SliderDirection::BottomToTop, "BottomToTop"},
      {engine::ui::SliderDirection::TopToBottom, "TopToBottom"},
  }};
};
