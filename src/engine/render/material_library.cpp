#include "engine/render/material_library.h"

#include "engine/assets/resources.h"
#include "engine/core/log.h"

namespace engine {

MaterialLibrary::MaterialLibrary() {
  missing_.color = Color::Magenta();
  missing_.unlit = true;
}

const Material& MaterialLibrary::Resolve(const AssetRef<Material>& ref, MaterialSlot& slot,
                                         const std::string& owner) {
  const std::string& path = ref.path();
  if (path.empty()) return default_;
  if (slot.path == path) {
    if (slot.builtin) return *slot.builtin;
    if (auto* m = dynamic_cast<const Material*>(Object::Find(slot.id))) return *m;
  }
  slot.path = path;
  slot.id = 0;
  slot.builtin = &missing_;
  if (reported_.count(path)) return missing_;
  // Ask for the file first: loading a missing resource would log on every try.
  if (!Resources::Get().Exists(path)) {
    Log::Error("Material \"" + path + "\" (on '" + owner + "'): missing resource " + Resources::root() + "/" +
               path + ".json; drawn magenta");
    reported_.insert(path);
    return missing_;
  }
  DataAsset* asset = Resources::Get().LoadAsset(path);
  const auto* m = dynamic_cast<const Material*>(asset);
  if (!m) {
    // Without an asset the loader has said why (bad JSON, a template); another type is ours to say.
    if (asset) Log::Error("Material \"" + path + "\" (on '" + owner + "'): is not a Material; drawn magenta");
    reported_.insert(path);
    return missing_;
  }
  slot.builtin = nullptr;
  slot.id = m->GetInstanceID();
  return *m;
}

}  // namespace engine
