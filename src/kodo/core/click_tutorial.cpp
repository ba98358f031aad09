#include "kodo/core/click_tutorial.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace KodoExtension {

void ClickTutorial::Show(engine::Component* button, std::function<void()> finish) {
  onFinish_ = std::move(finish);
  currentButton_ = button;
  if (!button) {
    engine::Log::Error(
        "ClickTutorial.Show: no button to teach; finishing at once so the game does not stay paused");
    FinishTutorial();
    return;
  }
  const engine::Vector3 p = button->transform().position();
  engine::Log::Info("Tutorial for " + button->name() + ": ");
  engine::Log::Info("Button Position: (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                    std::to_string(p.z) + ")");
}

void ClickTutorial::FinishTutorial() {
  // Taken out first: a second tap, or a callback that ends up here again, must not finish twice.
  std::function<void()> finish = std::move(onFinish_);
  onFinish_ = nullptr;
  if (finish) finish();
  Recycle();
}

void ClickTutorial::OnRecycled() {
  currentButton_ = nullptr;
  RecyclableObject::OnRecycled();
}

}  // namespace KodoExtension
