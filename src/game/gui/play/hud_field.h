#pragma once
// The HUD's components work with whatever their template gave them: a field left out is one log
// line naming the template and the field, and only what needs that field stops working.
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace PlayHud {

/// The resource path of the screen template `c` sits in ("GUI/PlayGUIS"), or its object's name when
/// it is not inside a screen.
std::string TemplateOf(const engine::Component& c);
/// True when `present`; otherwise logs "<template>: <type> on \"<object>\" has no <field>".
bool Require(const engine::Component& c, bool present, std::string_view type, std::string_view field);

}  // namespace PlayHud
