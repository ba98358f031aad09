#pragma once
// Native size of an image: its sprite's pixel size, read once per sprite from the file's header.
#include "engine/ui/image.h"

namespace KodoExtension::GUI {

/// Sizes the image's rectangle to its sprite's pixels; leaves it as it is when the image has no
/// sprite or the sprite's file is missing (the renderer then draws its placeholder).
void SetNativeSize(engine::ui::Image& image);

}  // namespace KodoExtension::GUI
