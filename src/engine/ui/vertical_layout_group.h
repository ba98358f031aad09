#pragma once
// Children top to bottom in one column.
#include "engine/ui/linear_layout_group.h"

namespace engine::ui {

class VerticalLayoutGroup final : public LinearLayoutGroup {
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(true) {}
  static void Reflect(TypeBuilder<VerticalLayoutGroup>& t) { t.Base<LinearLayoutGroup>(); }
};

}  // namespace engine::ui
