#pragma once
// A scroll list's content is as tall as its rows, so it scrolls exactly to its last item.
namespace engine {
class Transform;
}

/// Sets the height of `content` (a RectTransform with a grid of fixed columns or a vertical layout)
/// for `count` items of `itemHeight` (the cell height of a grid is its own).
void FitContentHeight(engine::Transform& content, int count, float itemHeight);
