#pragma once
// Marks where the authoring tools placed a link; nothing at run time.
#include "engine/core/component.h"

namespace NPBot {

class NM_Link_Placer : public engine::Component {};

}  // namespace NPBot
