#pragma once
// What the renderer draws of the UI, built on the CPU each frame.
//
// Screen list: every enabled root canvas, bottom first (sort order, then the order they were enabled
// in: the reverse of the hit-test order), each tree parent before children. Pixels, origin at the
// bottom-left, z 0. Plain rectangles sample the white block of the font atlas so they share batches
// with text. World list: every enabled TextLabel, in metres, for drawing with the depth test.
//
// Both reuse `out`'s storage: pass the same list every frame and do not Clear() it; once warm, a frame
// of the same screens allocates nothing. Main thread only.
#include "engine/ui/draw_list.h"

namespace engine::ui {

/// Lays the canvases out for a widthPx x heightPx screen first when the Screen has another size (the
/// Screen takes the new size). A size below 1 pixel gives an empty list.
void BuildScreenDrawList(int widthPx, int heightPx, DrawList& out);
void BuildWorldDrawList(DrawList& out);

}  // namespace engine::ui
