#pragma once
// Children in a grid of equal cells, filled row by row from the top-left; the block is aligned by
// childAlignment. Columns: as many as fit (Flexible), a fixed count, or enough for a fixed row count.
#include <array>
#include <utility>

#include "engine/ui/layout_group.h"

namespace engine::ui {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup final : public LayoutGroup {
 public:
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  GridConstraint constraint = GridConstraint::Flexible;
  /// Columns or rows for the fixed constraints; at least 1.
  int constraintCount = 2;

  static void Reflect(TypeBuilder<GridLayoutGroup>& t) {
    t.Base<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
  }

  void Arrange(const Rect& own) override;
  /// Columns used for `childCount` children inside an inner width.
  int ColumnCount(int childCount, float innerWidth) const;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::GridConstraint> {
  static constexpr bool kDefined = true;
  static constexpr std::array<std::pair<engine::ui::GridConstraint, const char*>, 3> kValues{{
      {engine::ui::GridConstraint::Flexible, "Flexible"},
      {engine::ui::GridConstraint::FixedColumnCount, "FixedColumnCount"},
      {engine::ui::GridConstraint::FixedRowCount, "FixedRowCount"},
  }};
};
