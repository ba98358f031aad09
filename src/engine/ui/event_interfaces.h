#pragma once
// Handler interfaces: a component implementing one receives that event when it sits on the hit
// object or one of its parents (the nearest such object wins); only active, enabled components do.
#include <string_view>

#include "engine/math/vector.h"
#include "engine/ui/pointer_event_data.h"

namespace engine::ui {

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};

/// A finger that is down moves onto (or lands on) / leaves the element.
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};

class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

/// The event system's selection arrives at / leaves the object.
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  /// e.scrollDelta: wheel lines, y positive away from the user.
  virtual void OnScroll(PointerEventData& e) = 0;
};

class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};

class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

enum class TextKey { Backspace, Enter };

/// Typed text and editing keys, delivered to the selected object.
class ITextInputHandler {
 public:
  virtual ~ITextInputHandler() = default;
  virtual void OnTextInput(std::string_view utf8) = 0;
  virtual void OnTextKey(TextKey key) = 0;
};

/// A per-component hit filter. When the candidate graphic's object or any parent carries an active,
/// enabled component with this interface, a touch hits the graphic only if every such filter accepts
/// the point; a refused touch goes on to what lies below.
class IRaycastFilter {
 public:
  virtual ~IRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vector2 screenPoint) = 0;
};

}  // namespace engine::ui
