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
//
// Nesting: any entry (root or child) may hold "template": "<resource path>". The entry is then a
// copy of that template's tree; its "name", "tag", "layer", "active", "position", "rotation" and
// "scale" replace the copied root's, its "components" are added to the copied root and its
// "children" appended under it. Without "name" a nested child keeps the nested root's name (the
// file's root takes the file's name, as always).
//   "overrides": { "<path in the nested template>": { "<ComponentType>": { "<field>": value, ... } } }
// sets fields (and "enabled") on the first component of that class on that object ("." is the
// nested root), before the entry's own components and children are added. Every reference in a
// file, overrides included, is a path from that file's root, so it may point into a nested copy;
// references inside the nested template keep pointing into the copy. A nested template that is
// missing, is a data asset, or includes itself (directly or through others) fails the load.
//
// Limits, far above what the game ships (deepest template 7 levels, largest world 245 objects with
// 382 components): a resource's JSON nests at most kMaxJsonDepth arrays and objects; a template tree
// is at most kMaxTemplateDepth objects deep and holds at most kMaxTemplateEntries objects and
// components, nested copies counted in full. Past a limit the load fails with the usual error line.
// They keep every later walk of the tree (copies, scene hooks, destruction, layout) shallow and short.
#include <cstddef>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/data_asset.h"
#include "engine/assets/load_context.h"
#include "engine/core/scene_object.h"

namespace engine {

inline constexpr int kMaxJsonDepth = 512;
inline constexpr int kMaxTemplateDepth = 64;
inline constexpr std::size_t kMaxTemplateEntries = 20000;

/// Parses the text of resource file `file`; false with "<file>: line N: bad JSON: ..." in `error`
/// for bad syntax, numbers beyond double range and nesting past kMaxJsonDepth. Never throws.
bool ParseResourceText(const std::string& file, const std::string& text, nlohmann::json& out,
                       std::string& error);

/// A resource built from parsed JSON a slice at a time, so that a large template holds no frame long:
/// each step reads entries depth first until it has made about `entries` objects and components (a
/// nested copy counts in full, so a step may go past by one copy), then resolves as many references.
/// A data asset is built in the first step. The outcome, error line included, is BuildResource's.
/// `j` must outlive the builder.
class ResourceBuilder {
 public:
  ResourceBuilder(std::string path, std::string file, const nlohmann::json& j,
                  NestedTemplateLoader loadTemplate = nullptr);
  ~ResourceBuilder();
  ResourceBuilder(const ResourceBuilder&) = delete;
  ResourceBuilder& operator=(const ResourceBuilder&) = delete;

  /// Works on; returns the entries and references it went through.
  std::size_t Step(std::size_t entries);
  /// Built or failed.
  bool done() const;
  /// Builds what is left, then hands the prototype or asset over, or false with the error.
  bool Finish(std::unique_ptr<SceneObject>& prototype, std::unique_ptr<DataAsset>& asset, std::string& error);

 private:
  struct State;
  std::unique_ptr<State> s_;
};

/// Builds from parsed JSON in one go. `loadTemplate` serves "template" keys; without one they load through
/// Resources::Get(). Never throws: an exception from a field reader is the error.
bool BuildResource(const std::string& path, const std::string& file, const nlohmann::json& j,
                   std::unique_ptr<SceneObject>& prototype, std::unique_ptr<DataAsset>& asset,
                   std::string& error, NestedTemplateLoader loadTemplate = nullptr);

}  // namespace engine
