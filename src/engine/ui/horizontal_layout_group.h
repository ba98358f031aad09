#pragma once
// Children left to right in one row.
#include "engine/ui/linear_layout_group.h"

namespace engine::ui {

class HorizontalLayoutGroup final : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
  static void Reflect(TypeBuilder<HorizontalLayoutGroup>& t) { t.Base<LinearLayoutGroup>(); }
};

}  // namespace engine::ui
