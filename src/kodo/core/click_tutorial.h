#pragma once
// A pooled overlay that teaches one button: it keeps the completion callback until the button is
// tapped (FinishTutorial), then returns itself to the pool. The overlay graphics (hole, hand
// animation) build on this in the screen layer.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "kodo/pool/recyclable_object.h"

namespace KodoExtension {

class ClickTutorial : public RecyclableObject {
 public:
  /// Remembers `button` and `finish` and logs which button is taught. With no button there is
  /// nothing to tap, so the tutorial finishes at once (logged).
  virtual void Show(engine::Component* button, std::function<void()> finish);
  /// Calls the kept callback (once), then recycles the overlay.
  void FinishTutorial();

  engine::Component* currentButton() const { return currentButton_.Get(); }

  void OnRecycled() override;

 private:
  std::function<void()> onFinish_;
  engine::Ref<engine::Component> currentButton_;
};

}  // namespace KodoExtension
