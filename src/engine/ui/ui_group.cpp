/*
 * Combines group settings down the hierarchy: At gathers the enabled groups from an object
 * upwards, then folds them from the top with With, the step the drawing walk applies one object at
 * a time.
 */
#include "engine/ui/ui_group.h"

#include "engine/core/scene_object.h"

namespace engine::ui {

GroupState GroupState::With(const UIGroup& group) const {
  if (!group.isActiveAndEnabled()) return *this;
  GroupState out = group.ignoreParentGroups ? GroupState{} : *this;
  // Clamped here too, since the public field can bypass SetAlpha: 1.5 counts as 1.
  const float a = group.alpha < 0 ? 0 : (group.alpha > 1 ? 1 : group.alpha);
  out.alpha *= a;
  out.interactable = out.interactable && group.interactable;
  out.blocksTouches = out.blocksTouches && group.blocksTouches;
  return out;
}

GroupState GroupState::At(const SceneObject& object) {
  // Collected bottom-up, combined top-down, so that ignoreParentGroups cuts off what lies above.
  const UIGroup* chain[64];
  int n = 0;
  for (const SceneObject* o = &object; o && n < 64; o = o->parent()) {
    const UIGroup* g = o->GetComponent<UIGroup>();
    if (!g || !g->isActiveAndEnabled()) continue;
    chain[n++] = g;
    if (g->ignoreParentGroups) break;
  }
  GroupState s;
  for (int i = n - 1; i >= 0; --i) s = s.With(*chain[i]);
  return s;
}

}  // namespace engine::ui
