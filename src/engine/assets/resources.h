#pragma once
// Resources by path: data assets and object templates read from JSON files under the asset root
// ("Datas/_List/Skins" -> <root>/Datas/_List/Skins.json). Loaded once and kept for the runtime.
// Every failure (missing file, bad JSON, unknown class or field, wrong type, dangling reference)
// is one log line naming the file and the JSON path, and the load yields nothing.
//
// A failed load is remembered with every file it read or looked for (the nested templates and
// referenced assets included): later loads of the path, sync or async, yield nothing without reading
// or logging again until one of those files changes size or time, appears or goes. The files are
// looked at no more than once per recheck interval (1 s), so a broken reference used every frame
// costs two lookups.
//
// Limits: a resource file over kMaxResourceFileBytes is refused unread (the largest asset is about
// 100 KB); the limits on JSON nesting and template size are in template_reader.h.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/core/scene_object.h"

namespace engine {

inline constexpr std::uintmax_t kMaxResourceFileBytes = 16u << 20;
/// Objects, components and references the asynchronous loads build in one frame together (a few
/// tenths of a millisecond here); a nested copy counts in full, so a frame may go past by one copy. A
/// world's part is a few hundred to a thousand, so a world is built behind its load's first pause.
inline constexpr std::size_t kBuildEntriesPerFrame = 200;

/// An asynchronous load. Completes on the main thread; routines poll `isDone`.
struct ResourceRequest {
  std::string path;
  bool isDone = false;
  float progress = 0;
  /// The loaded data asset or template root, or nullptr when the load failed.
  Object* asset = nullptr;
  template <class T>
  T* As() const;
};

class Resources {
 public:
  Resources();
  ~Resources();
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  /// The resources of the current runtime.
  static Resources& Get();

  /// Folder that holds the assets. Default: the VL_ASSETS environment variable, else the
  /// source tree's assets folder.
  static void SetRoot(std::string dir);
  static const std::string& root();

  /// The prototype root of a template (never in the scene; instantiate it), or nullptr.
  SceneObject* LoadTemplate(const std::string& path);
  /// As LoadTemplate, for a template nested in another: hands the error (or the include cycle) back
  /// instead of logging it, so the including file reports one line.
  SceneObject* LoadNestedTemplate(const std::string& path, std::string& error);
  /// A data asset of type T, or nullptr (also when the file holds another type).
  template <class T>
  T* Load(const std::string& path) {
    return dynamic_cast<T*>(LoadAsset(path));
  }
  DataAsset* LoadAsset(const std::string& path);
  /// Reads and parses on a worker thread; builds the objects on the main thread, kBuildEntriesPerFrame
  /// a frame, beginning in the frame the read is picked up. A second request of a path that is being
  /// built completes with the first.
  std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path,
                                             std::function<void(Object*)> done = nullptr);
  /// Waits for every file read in flight, so its build begins in the coming frame. Fixed-step runs
  /// call it before each frame: the frame a load completes on then no longer depends on the disk.
  void FinishReadsInFlight();
  /// Objects, components and references built so far, by every load of this cache.
  std::size_t entriesBuilt() const;
  /// True when a resource file exists at the path.
  bool Exists(const std::string& path) const;
  /// How often the files of a remembered failure are looked at again (tests shorten it).
  void SetRecheckInterval(std::chrono::milliseconds interval);
  /// Forgets every loaded resource and every remembered failure.
  void UnloadAll();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

template <class T>
T* ResourceRequest::As() const {
  if constexpr (std::is_base_of_v<SceneObject, T>) {
    return dynamic_cast<T*>(asset);
  } else if constexpr (std::is_base_of_v<Component, T>) {
    auto* o = dynamic_cast<SceneObject*>(asset);
    return o ? o->GetComponent<T>() : nullptr;
  } else {
    return dynamic_cast<T*>(asset);
  }
}

}  // namespace engine
