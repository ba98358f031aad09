#pragma once
// Field overrides on the copy of a nested template: { "<path>": { "<ComponentType>": { field: value } } },
// where the path is inside the nested template ("." its root, "A/B" a descendant) and each type names
// the first component of that class (or a subclass) on that object.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/load_context.h"

namespace engine {

class SceneObject;

/// Applies `overrides` to the tree under `nestedRoot`, loaded from `nestedPath`; false after ctx.Fail.
bool ApplyTemplateOverrides(SceneObject& nestedRoot, const std::string& nestedPath,
                            const nlohmann::json& overrides, LoadContext& ctx);

}  // namespace engine
