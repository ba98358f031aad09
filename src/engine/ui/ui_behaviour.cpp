/*
 * Ties a component to the RectTransform beside it, attaching before OnUiCreate and detaching after
 * OnUiDestroy.
 */
#include "engine/ui/ui_behaviour.h"

#include "engine/ui/rect_transform.h"

namespace engine::ui {

void UIBehaviour::OnCreate() {
  RectTransform& rt = RectTransform::Require(sceneObject());
  rt.Attach(this);
  OnUiCreate();
}

void UIBehaviour::OnDestroy() {
  OnUiDestroy();
  if (rect_) rect_->Detach(this);
}

}  // namespace engine::ui
