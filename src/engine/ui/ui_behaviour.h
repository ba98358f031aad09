#pragma once
// Base of the UI components that live beside a RectTransform. It adds the RectTransform when the
// object has none and announces itself to it, so per-frame walks find the parts without lookups.
// Derived classes use OnUiCreate / OnUiDestroy for their own set-up (OnCreate / OnDestroy are taken).
#include "engine/core/component.h"

namespace engine::ui {

class RectTransform;
struct GroupState;

class UIBehaviour : public Component {
 public:
  /// The RectTransform beside it (set from creation on; gone only if that was destroyed on its own).
  RectTransform& rectTransform() const { return *rect_; }
  bool hasRectTransform() const { return rect_ != nullptr; }

  void OnCreate() final;
  void OnDestroy() final;

  /// Called from the canvas walk of each late tick with the combined UI-group state above and at
  /// this object (selectables refresh their disabled look here).
  virtual void OnCanvasUpdate(const GroupState&) {}

 protected:
  virtual void OnUiCreate() {}
  virtual void OnUiDestroy() {}

 private:
  friend class RectTransform;
  RectTransform* rect_ = nullptr;
};

}  // namespace engine::ui
