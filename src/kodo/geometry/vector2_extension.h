#pragma once
// 2D vectors seen as points of the z = 0 plane.
#include <ranges>
#include <utility>

#include "engine/math/vector.h"

namespace KodoExtension {

class Vector2Extension {
 public:
  /// A lazy view yielding each vector as (x, y, 0); the sequence must outlive it unless moved in.
  template <std::ranges::viewable_range Range>
  static auto IEnumerableVector3(Range&& vectors) {
    return std::forward<Range>(vectors) | std::views::transform([](engine::Vector2 v) {
             return engine::Vector3{v.x, v.y, 0};
           });
  }
};

}  // namespace KodoExtension
