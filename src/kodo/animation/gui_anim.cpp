#include "kodo/animation/gui_anim.h"

#include "engine/core/scene_object.h"

namespace KodoExtension::Animation {

void GUIAnim::OnCreate() {
  std::vector<BaseGraphicAnim*> found;
  sceneObject().GetComponentsInChildren<BaseGraphicAnim>(found, false);
  anims.clear();
  for (BaseGraphicAnim* a : found) {
    if (a->ControlByGUIAnim) anims.emplace_back(a);
  }
  group = GetComponent<engine::ui::UIGroup>();
}

bool GUIAnim::NeedPlayAnim(GraphicState state) const {
  if (state == GraphicState::Visible && skipOpenAnim) return false;
  if (state == GraphicState::Hidden && skipCloseAnim) return false;
  for (const auto& a : anims) {
    if (a) return true;
  }
  return false;
}

void GUIAnim::PlayAnim(GraphicState state, Callback finish) {
  const std::uint64_t serial = ++serial_;
  if (!NeedPlayAnim(state)) {
    // Killing first keeps a still-running tween of an earlier run from overwriting the state.
    for (const auto& ref : anims) {
      if (BaseGraphicAnim* a = ref.Get()) {
        a->KillAnimation();
        a->SetState(state);
      }
    }
    if (finish) finish();
    return;
  }
  auto run = std::make_shared<Run>();
  run->serial = serial;
  run->finish = std::move(finish);
  // Resolve first: an animation's synchronous report must not find the count short.
  std::vector<BaseGraphicAnim*> live;
  live.reserve(anims.size());
  for (const auto& ref : anims) {
    if (BaseGraphicAnim* a = ref.Get()) live.push_back(a);
  }
  run->remaining = static_cast<int>(live.size());
  if (engine::ui::UIGroup* g = group.Get()) g->interactable = animatingInteractable;
  engine::Ref<GUIAnim> self(this);
  for (BaseGraphicAnim* a : live) {
    a->KillAnimation();
    a->PlayAnimation(state, [self, run] {
      if (GUIAnim* owner = self.Get()) owner->Step(run);
    });
    if (serial != serial_) return;  // a report started another run
  }
}

void GUIAnim::Step(const std::shared_ptr<Run>& run) {
  if (run->serial != serial_ || run->remaining <= 0) return;
  if (--run->remaining > 0) return;
  if (engine::ui::UIGroup* g = group.Get()) g->interactable = true;
  Callback finish = std::move(run->finish);
  if (finish) finish();
}

}  // namespace KodoExtension::Animation
