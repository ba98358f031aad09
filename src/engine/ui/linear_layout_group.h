#pragma once
// Children in one row or one column, `spacing` apart, the block aligned by childAlignment.
#include "engine/ui/layout_group.h"

namespace engine::ui {

class LinearLayoutGroup : public LayoutGroup {
 public:
  /// Canvas units between neighbours.
  float spacing = 0;

  static void Reflect(TypeBuilder<LinearLayoutGroup>& t) {
    t.Base<LayoutGroup>().Field("spacing", &LinearLayoutGroup::spacing);
  }

  void Arrange(const Rect& own) override;

 protected:
  explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
};

}  // namespace engine::ui
