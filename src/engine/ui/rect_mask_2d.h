#pragma once
// Clips touches to its own rectangle: nothing in the subtree outside it can be hit (scroll viewports).
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class RectMask2D final : public UIBehaviour {};

}  // namespace engine::ui
