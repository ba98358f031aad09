#pragma once
// A reference to another resource by path (a data asset, or a template's root object or one of
// its root components). Resolved on first use, so templates may refer to each other in cycles.
#include <string>
#include <type_traits>

#include "engine/assets/data_asset.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace engine {

Object* ResolveAssetForRef(const std::string& path, bool wantTemplate);

template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  explicit AssetRef(std::string path) : path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  bool empty() const { return path_.empty(); }
  /// The asset, or nullptr when the path is empty or the resource is missing or of another type.
  T* Get() const {
    if (path_.empty()) return nullptr;
    if (Object* cached = Object::Find(cachedId_)) return Cast(cached);
    Object* o = ResolveAssetForRef(path_, kIsTemplate);
    cachedId_ = o ? o->GetInstanceID() : 0;
    return Cast(o);
  }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const AssetRef& o) const { return path_ == o.path_; }

 private:
  static constexpr bool kIsTemplate = !std::is_base_of_v<DataAsset, T>;
  static T* Cast(Object* o);
  std::string path_;
  mutable InstanceId cachedId_ = 0;
};

template <class T>
T* AssetRef<T>::Cast(Object* o) {
  if (!o) return nullptr;
  if constexpr (std::is_base_of_v<Component, T>) {
    auto* root = dynamic_cast<SceneObject*>(o);
    return root ? root->GetComponent<T>() : nullptr;
  } else {
    return dynamic_cast<T*>(o);
  }
}
}  // namespace engine
