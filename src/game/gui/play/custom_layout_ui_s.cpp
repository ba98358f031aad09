#include "game/gui/play/custom_layout_ui_s.h"

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "game/datas/app_remote_datas_s.h"
#include "game/gui/play/hud_field.h"

void CustomLayoutUIS::OnFirstFrame() {
  if (!placed_) Place();
}

void CustomLayoutUIS::OnEnable() {
  if (placed_) return;
  // Before the first frame the remote layout may not have arrived yet: wait for it unless the
  // elements around have already decided.
  std::vector<CustomLayoutUIS*> around;
  transform().root()->sceneObject().GetComponentsInChildren(around, true);
  for (const CustomLayoutUIS* other : around) {
    if (other != this && other->placed_) {
      Place();
      return;
    }
  }
}

void CustomLayoutUIS::Place() {
  placed_ = true;
  const AppRemoteDatasS* remote = AppRemoteDatasS::Ins();
  Apply(remote && remote->SwapPlayLayout);
}

void CustomLayoutUIS::Apply(bool swap) {
  const bool right = swap == isRootLeft;
  engine::Transform* anchor = right ? rightAnchor.Get() : leftAnchor.Get();
  // Left where the template put it.
  if (!PlayHud::Require(*this, anchor != nullptr, "CustomLayoutUIS", right ? "rightAnchor" : "leftAnchor"))
    return;
  // Re-parenting puts an element last among its siblings, over the others; one already in place keeps
  // its order.
  if (transform().parent() != anchor) transform().SetParent(anchor, false);
  if (auto* rect = GetComponent<engine::ui::RectTransform>())
    rect->SetAnchoredPosition({0, 0});
  else
    transform().SetLocalPosition({0, 0, 0});
}
