/*
 * Rebuilds the label text step by step in a routine that Play starts afresh and Stop ends, leaving
 * the last text shown.
 */
#include "kodo/animation/loading_text_anim.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace KodoExtension::Animation {

void LoadingTextAnim::OnCreate() { mainText = GetComponent<engine::ui::Text>(); }

void LoadingTextAnim::Play() {
  Stop();
  if (!mainText) {
    engine::Log::Error("LoadingTextAnim on \"" + sceneObject().name() + "\" has no Text beside it");
    return;
  }
  IEAnimation = StartRoutine(Animate());
}

void LoadingTextAnim::Stop() {
  if (IEAnimation) StopRoutine(IEAnimation);
  IEAnimation = {};
}

engine::Routine LoadingTextAnim::Animate() {
  for (;;) {
    // The bound is inclusive, so loop 3 gives four steps, 2 seconds at 0.5 each. A negative loop
    // would never reach the wait.
    for (int i = 0; i <= loop; ++i) {
      std::string shown = prefix;
      for (int k = 0; k < i; ++k) shown += parttern;
      if (engine::ui::Text* text = mainText.Get()) text->SetText(std::move(shown));
      co_await engine::WaitRealSeconds(time);
    }
  }
}

}  // namespace KodoExtension::Animation
