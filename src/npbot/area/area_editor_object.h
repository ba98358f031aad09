#pragma once
// Marks objects the route authoring tools own; nothing at run time.
#include "engine/core/component.h"

namespace NPBot {

class AreaEditorObject : public engine::Component {};

}  // namespace NPBot
