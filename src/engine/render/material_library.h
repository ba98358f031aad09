#pragma once
// Turns a renderer's material reference into the material to draw with: the loaded asset, plain
// white when none is named, or magenta when the named one cannot be had (logged once per path).
// Each user keeps a MaterialSlot so a warm frame resolves without a lookup by path.
#include <string>
#include <unordered_set>

#include "engine/assets/asset_ref.h"
#include "engine/core/object.h"
#include "engine/render/material.h"

namespace engine {

struct MaterialSlot {
  std::string path;
  InstanceId id = 0;
  const Material* builtin = nullptr;
};

class MaterialLibrary {
 public:
  MaterialLibrary();

  /// `owner` names the object in the log line.
  const Material& Resolve(const AssetRef<Material>& ref, MaterialSlot& slot, const std::string& owner);
  const Material& defaultMaterial() const { return default_; }
  const Material& missingMaterial() const { return missing_; }

 private:
  Material default_;
  Material missing_;
  std::unordered_set<std::string> reported_;
};

}  // namespace engine
