/*
 * Starts a single endless tween at the first frame, running from the current anchored position to
 * one own height below zero, and the tween then drives the rectangle without any per-frame code
 * here.
 */
#include "kodo/animation/bg_loop.h"

#include "engine/core/scene_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"

namespace KodoExtension::Animation {

void BGLoop::OnFirstFrame() {
  engine::Ref<engine::ui::RectTransform> rect = &engine::ui::RectTransform::Require(sceneObject());
  // Read once, so a later resize leaves the travel unchanged: with height 800, a start at (0, 0)
  // runs to (0, -800).
  const float height = rect->rect().height;
  tween_.Kill();
  tween_ = engine::Tweens::To([rect] { return rect ? rect->anchoredPosition : engine::Vector2{}; },
                              [rect](engine::Vector2 p) {
                                if (engine::ui::RectTransform* live = rect.Get())
                                  live->SetAnchoredPosition(p);
                              },
                              engine::Vector2{0, -height}, timeMove)
               .SetEase(engine::Ease::Linear)
               .SetLoops(-1, engine::LoopType::Restart)
               .SetUpdate(true)
               .SetTarget(this);
}

}  // namespace KodoExtension::Animation
