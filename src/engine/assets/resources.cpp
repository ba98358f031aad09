#include "engine/assets/resources.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/assets/template_reader.h"
#include "engine/assets/type_registry.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

std::string& RootDir() {
  static std::string root = [] {
    if (const char* env = std::getenv("VL_ASSETS"); env && *env) return std::string(env);
#ifdef VL_DEFAULT_ASSET_DIR
    return std::string(VL_DEFAULT_ASSET_DIR);
#else
    return std::string("assets");
#endif
  }();
  return root;
}

// Resource paths come from authored data; keep them inside the asset root.
bool ValidPath(const std::string& path) {
  if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part == ".." || part == "." || part.empty()) return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

std::string FileOf(const std::string& path) { return RootDir() + "/" + path + ".json"; }

// Reads and parses; any failure is the returned error text.
bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error) {
  if (!ValidPath(path)) {
    error = "invalid resource path \"" + path + "\"";
    return false;
  }
  const std::string file = FileOf(path);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": missing resource \"" + path + "\"";
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  try {
    out = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // Turn the byte offset into a line for people editing the file.
    const std::size_t upto = std::min<std::size_t>(e.byte, text.size());
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(upto), '\n');
    error = file + ": line " + std::to_string(line) + ": bad JSON: " + e.what();
    return false;
  }
  return true;
}

}  // namespace

struct Resources::Impl {
  struct Entry {
    std::unique_ptr<SceneObject> prototype;
    std::unique_ptr<DataAsset> asset;
    Object* object() const { return prototype ? static_cast<Object*>(prototype.get()) : asset.get(); }
  };
  std::unordered_map<std::string, Entry> cache;
  // Templates being built, outermost first: nested templates load inside their includer's build.
  std::vector<std::string> loading;
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };
  std::vector<Worker> workers;

  void JoinFinished() {
    std::erase_if(workers, [](Worker& w) {
      if (!w.finished->load()) return false;
      w.thread.join();
      return true;
    });
  }

  bool IsLoading(const std::string& path) const {
    return std::find(loading.begin(), loading.end(), path) != loading.end();
  }
  std::string LoadingChainTo(const std::string& path) const {
    std::string chain;
    for (const std::string& p : loading) chain += p + " -> ";
    return chain + path;
  }

  Object* Build(const std::string& path, const nlohmann::json& j, std::string& error) {
    if (IsLoading(path)) {
      error = FileOf(path) + ": includes itself: " + LoadingChainTo(path);
      return nullptr;
    }
    loading.push_back(path);
    Entry entry;
    const bool ok = BuildResource(
        path, FileOf(path), j, entry.prototype, entry.asset, error,
        [this](const std::string& nested, std::string& why) { return LoadNested(nested, why); });
    loading.pop_back();
    if (!ok) return nullptr;
    if (entry.asset) {
      entry.asset->name_ = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
      entry.asset->path_ = path;
    }
    auto& slot = cache[path];
    slot = std::move(entry);
    return slot.object();
  }

  Object* LoadSync(const std::string& path, std::string& error) {
    if (auto it = cache.find(path); it != cache.end()) return it->second.object();
    nlohmann::json j;
    if (!ReadJsonFile(path, j, error)) return nullptr;
    return Build(path, j, error);
  }

  Object* LoadSyncLogged(const std::string& path) {
    std::string error;
    Object* o = LoadSync(path, error);
    if (!o) Log::Error(error);
    return o;
  }

  SceneObject* LoadNested(const std::string& path, std::string& error) {
    if (IsLoading(path)) {
      error = "cycle: " + LoadingChainTo(path);
      return nullptr;
    }
    Object* o = LoadSync(path, error);
    if (!o) return nullptr;
    auto* root = dynamic_cast<SceneObject*>(o);
    if (!root) error = FileOf(path) + ": is a data asset, not an object template";
    return root;
  }
};

Resources::Resources() : impl_(std::make_unique<Impl>()) {}

Resources::~Resources() {
  for (auto& w : impl_->workers) {
    if (w.thread.joinable()) w.thread.join();
  }
}

Resources& Resources::Get() {
  Runtime* rt = Runtime::Current();
  if (!rt) {
    // Tools and tests that load without a frame loop still get one cache.
    static Resources standalone;
    return standalone;
  }
  return rt->resources();
}

void Resources::SetRoot(std::string dir) { RootDir() = std::move(dir); }
const std::string& Resources::root() { return RootDir(); }

bool Resources::Exists(const std::string& path) const {
  if (impl_->cache.count(path)) return true;
  if (!ValidPath(path)) return false;
  std::ifstream in(FileOf(path));
  return static_cast<bool>(in);
}

SceneObject* Resources::LoadTemplate(const std::string& path) {
  Object* o = impl_->LoadSyncLogged(path);
  if (!o) return nullptr;
  auto* root = dynamic_cast<SceneObject*>(o);
  if (!root) Log::Error(FileOf(path) + ": is a data asset, not an object template");
  return root;
}

SceneObject* Resources::LoadNestedTemplate(const std::string& path, std::string& error) {
  return impl_->LoadNested(path, error);
}

DataAsset* Resources::LoadAsset(const std::string& path) {
  Object* o = impl_->LoadSyncLogged(path);
  if (!o) return nullptr;
  auto* asset = dynamic_cast<DataAsset*>(o);
  if (!asset) Log::Error(FileOf(path) + ": is an object template, not a data asset");
  return asset;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(const std::string& path,
                                                      std::function<void(Object*)> done) {
  auto request = std::make_shared<ResourceRequest>();
  request->path = path;
  Runtime* rt = Runtime::Current();
  auto finish = [request, done = std::move(done)](Object* asset) {
    request->asset = asset;
    request->progress = 1;
    request->isDone = true;
    if (done) done(asset);
  };
  if (!rt) {
    finish(impl_->LoadSyncLogged(path));
    return request;
  }
  if (auto it = impl_->cache.find(path); it != impl_->cache.end()) {
    // Still completes on a later frame, as a fresh load would.
    rt->mainThread().Post([finish, o = it->second.object()] { finish(o); });
    return request;
  }
  MainThreadQueue* queue = &rt->mainThread();
  impl_->JoinFinished();
  auto finished = std::make_shared<std::atomic<bool>>(false);
  std::thread worker([this, queue, path, finish, finished]() mutable {
    auto j = std::make_shared<nlohmann::json>();
    auto error = std::make_shared<std::string>();
    const bool ok = ReadJsonFile(path, *j, *error);
    finished->store(true);
    queue->Post([this, path, finish, j, error, ok] {
      if (!ok) {
        Log::Error(*error);
        finish(nullptr);
        return;
      }
      // Another request may have finished the same path first.
      if (auto it = impl_->cache.find(path); it != impl_->cache.end()) {
        finish(it->second.object());
        return;
      }
      std::string buildError;
      Object* built = impl_->Build(path, *j, buildError);
      if (!built) Log::Error(buildError);
      finish(built);
    });
  });
  impl_->workers.push_back({std::move(worker), finished});
  return request;
}

void Resources::FinishReadsInFlight() {
  // A finished worker has posted its result (it posts before it ends), so Drain picks it up next.
  for (auto& w : impl_->workers) {
    if (w.thread.joinable()) w.thread.join();
  }
  impl_->workers.clear();
}

void Resources::UnloadAll() { impl_->cache.clear(); }

Object* ResolveAssetForRef(const std::string& path, bool wantTemplate) {
  Resources& r = Resources::Get();
  return wantTemplate ? static_cast<Object*>(r.LoadTemplate(path)) : static_cast<Object*>(r.LoadAsset(path));
}

}  // namespace engine
