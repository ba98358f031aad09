#pragma once
// Turns the JSON of a resource file into a data asset or an object template's prototype tree.
//
// Data asset:  { "type": "<registered asset class>", "<field>": value, ... }
// Template:    { "name": "...", "tag": "...", "layer": 0, "active": true,
//                "position": [x,y,z], "rotation": [x,y,z] (Euler degrees), "scale": [x,y,z],
//                "components": [ { "type": "<registered component class>", "enabled": true,
//                                  "<field>": value, ... } ],
//                "children": [ <template>, ... ] }
// References to objects or components of the same template are paths from its root ("A/B";
// "." is the root itself).
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/data_asset.h"
#include "engine/core/scene_object.h"

namespace engine {

bool BuildResource(const std::string& path, const std::string& file, const nlohmann::json& j,
                   std::unique_ptr<SceneObject>& prototype, std::unique_ptr<DataAsset>& asset, std::string& error);

}  // namespace engine
