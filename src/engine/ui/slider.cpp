/*
 * Holds a number within a range, lets a pointer set it and mirrors it in the fill and handle
 * anchors. A press or drag becomes a fraction of the rectangle in FollowPointer, then a value in
 * SetNormalizedValue, and ends in Set, which clamps, stores, redraws and notifies. Creation takes
 * a shorter path that raises no event.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void Slider::OnUiCreate() {
  Selectable::OnUiCreate();
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // NaN fails both comparisons, so it needs its own test.
  if (value < lo || value > hi || std::isnan(value)) {
    Log::Error("Slider on " + name() + ": value " + std::to_string(value) + " is outside " +
               std::to_string(minValue) + ".." + std::to_string(maxValue) + "; clamped");
  }
  value = Clamp(value);
  UpdateVisuals();
}

float Slider::Clamp(float v) const {
  if (std::isnan(v)) v = minValue;
  // std::clamp needs its low bound first, so the bounds are sorted and a range with minValue above
  // maxValue works too. NaN was replaced beforehand because it would pass through.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  v = Clamp(v);
  // An unchanged value ends here, so a listener that sets the same value again does not loop.
  if (v == value) return;
  value = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value);
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  // Also holds for a reversed range: value 4 between 10 and 0 gives -6 / -10 = 0.6.
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  // The base may have refused the press without saying so, hence the second check; an accepted
  // press moves the value at once, before any drag.
  if (IsInteractable()) FollowPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) FollowPointer(e.position);
}

void Slider::FollowPointer(Vector2 screenPoint) {
  Vector2 local;
  if (!rectTransform().ScreenPointToLocalPoint(screenPoint, local)) return;
  const Rect r = rectTransform().rect();
  const bool vertical =
      direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const float len = vertical ? r.height : r.width;
  if (len <= 0) return;
  // With a left edge at -50 and a width of 200, a pointer at x 30 gives 80 / 200 = 0.4, or 0.6 for
  // RightToLeft. Points past the ends are clamped in SetNormalizedValue.
  float n = vertical ? (local.y - r.y) / r.height : (local.x - r.x) / r.width;
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) n = 1 - n;
  SetNormalizedValue(n);
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const bool vertical =
      direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const int axis = vertical ? 1 : 0;
  // Writes only the sliding axis, so the anchors across it keep their authored values.
  auto set = [axis](Vector2& v, float x) { (axis ? v.y : v.x) = x; };
  if (RectTransform* fill = fillRect.Get()) {
    // The fill runs from the starting end to the value: 0.25 spans 0 to 0.25, or 0.75 to 1 when
    // reversed.
    Vector2 mn = fill->anchorMin, mx = fill->anchorMax;
    set(mn, reverse ? 1 - n : 0);
    set(mx, reverse ? 1 : n);
    fill->SetAnchors(mn, mx);
  }
  if (RectTransform* handle = handleRect.Get()) {
    // Both handle anchors meet at one point along the axis, so the handle moves without
    // stretching.
    Vector2 mn = handle->anchorMin, mx = handle->anchorMax;
    set(mn, reverse ? 1 - n : n);
    set(mx, reverse ? 1 - n : n);
    handle->SetAnchors(mn, mx);
  }
}

}  // namespace engine::ui
