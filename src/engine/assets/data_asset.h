#pragma once
// A data asset: an authored record loaded from a JSON file by resource path, shared by every user
// (one instance per path while the runtime lives).
#include <string>

#include "engine/core/object.h"

namespace engine {

class DataAsset : public Object {
 public:
  ~DataAsset() override = default;
  /// The file's name without folder or extension.
  const std::string& name() const { return name_; }
  /// The resource path it was loaded from.
  const std::string& path() const { return path_; }

  /// Runs once after every field was read; returns false with an error text to refuse the asset.
  virtual bool OnLoaded(std::string& /*error*/) { return true; }

 private:
  friend class Resources;
  std::string name_;
  std::string path_;
};

}  // namespace engine
