#include "engine/assets/resources.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_set>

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

// What a resource file looked like when it was read: a remembered failure stands until it changes.
struct FileStamp {
  bool exists = false;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified{};
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& path) {
  FileStamp stamp;
  if (!ValidPath(path)) return stamp;
  std::error_code ec;
  const std::string file = FileOf(path);
  stamp.size = std::filesystem::file_size(file, ec);
  if (ec) return FileStamp{};
  stamp.modified = std::filesystem::last_write_time(file, ec);
  stamp.exists = !ec;
  return stamp;
}

// Reads and parses; any failure is the returned error text.
bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error) {
  if (!ValidPath(path)) {
    error = "invalid resource path \"" + path + "\"";
    return false;
  }
  const std::string file = FileOf(path);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = file + ": missing resource \"" + path + "\"";
    return false;
  }
  // Before reading: a huge file would cost its size in memory several times over.
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (!ec && size > kMaxResourceFileBytes) {
    error = file + ": " + std::to_string(size) + " bytes, over the limit of " +
            std::to_string(kMaxResourceFileBytes) + " for a resource file";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot be read";
    return false;
  }
  std::string text;
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxResourceFileBytes) {  // it grew since
      error = file + ": over the limit of " + std::to_string(kMaxResourceFileBytes) +
              " bytes for a resource file";
      return false;
    }
  }
  return ParseResourceText(file, text, out, error);
}

}  // namespace

struct Resources::Impl {
  using Clock = std::chrono::steady_clock;
  struct Entry {
    std::unique_ptr<SceneObject> prototype;
    std::unique_ptr<DataAsset> asset;
    Object* object() const { return prototype ? static_cast<Object*>(prototype.get()) : asset.get(); }
  };
  using Stamps = std::vector<std::pair<std::string, FileStamp>>;
  // A load that failed: its error and every file it read or looked for. It is tried again once one
  // of them changes; they are looked at no more than once per recheck interval, so a broken
  // reference used every frame costs a lookup, not a read.
  struct Failure {
    std::string error;
    Stamps files;
    Clock::time_point nextCheck;
    // Logged already (a failure met first as a nested template went out inside its includer's line).
    bool told = false;
    // Through an include cycle: the text names the chain as entered from this file.
    bool cycle = false;
    // Nested templates whose failure its text tells.
    std::vector<std::string> causes;
  };
  // A template being built: nested templates load inside their includer's build.
  struct Building {
    std::string path;
    Stamps files;  // what its outcome depends on so far
    bool cycle = false;
    std::vector<std::string> causes;
  };
  std::unordered_map<std::string, Entry> cache;
  std::unordered_map<std::string, Failure> failed;
  // Files found present, until when that answer stands: templates name the same few materials and
  // assets hundreds of times, and a look at the disk for each was a third of a world's build frame.
  // Looked at again after the recheck interval, as failures are.
  std::unordered_map<std::string, Clock::time_point> present;
  // "<kind>:<path>" of loads that found the other kind of resource, told once.
  std::unordered_set<std::string> wrongKindTold;
  Clock::duration recheckInterval = std::chrono::seconds(1);
  std::vector<Building> loading;  // outermost first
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

  std::size_t LoadingIndex(const std::string& path) const {
    for (std::size_t i = 0; i < loading.size(); ++i) {
      if (loading[i].path == path) return i;
    }
    return loading.size();
  }
  std::string LoadingChainTo(const std::string& path) const {
    std::string chain;
    for (const Building& b : loading) chain += b.path + " -> ";
    return chain + path;
  }

  // The build in progress (if any) depends on these files too.
  void Depend(const Stamps& files) {
    if (!loading.empty()) loading.back().files.insert(loading.back().files.end(), files.begin(), files.end());
  }

  Failure& Remember(const std::string& path, const std::string& error, Stamps files, bool cycle = false,
                    std::vector<std::string> causes = {}) {
    Depend(files);
    Failure& f = failed[path];
    f = Failure{error, std::move(files), Clock::now() + recheckInterval, false, cycle, std::move(causes)};
    return f;
  }

  // The failure of `path` when none of its files changed since, else nullptr (and it is forgotten).
  Failure* Remembered(const std::string& path) {
    const auto it = failed.find(path);
    if (it == failed.end()) return nullptr;
    Failure& f = it->second;
    const Clock::time_point now = Clock::now();
    if (now >= f.nextCheck) {
      f.nextCheck = now + recheckInterval;
      for (const auto& [file, stamp] : f.files) {
        if (StampOf(file) != stamp) {
          failed.erase(it);
          return nullptr;
        }
      }
    }
    return &f;
  }

  // A template read on a worker and built on the main thread a slice a frame, sharing
  // kBuildEntriesPerFrame with the others in the queue, oldest first.
  struct SlicedBuild {
    std::string path;
    std::shared_ptr<nlohmann::json> json;
    Building building;
    std::unique_ptr<ResourceBuilder> builder;
    std::vector<std::function<void(Object*)>> finishes;
  };
  std::deque<std::unique_ptr<SlicedBuild>> slicing;
  MainThreadQueue* queue = nullptr;
  bool slicesPosted = false;
  std::size_t entriesBuilt = 0;

  std::unique_ptr<ResourceBuilder> NewBuilder(const std::string& path, const nlohmann::json& j) {
    return std::make_unique<ResourceBuilder>(
        path, FileOf(path), j,
        [this](const std::string& nested, std::string& why) { return LoadNested(nested, why); });
  }

  // Part of a build, with its record on top of `loading` as its nested loads expect.
  std::size_t Slice(Building& b, ResourceBuilder& builder, std::size_t entries) {
    loading.push_back(std::move(b));
    const std::size_t spent = builder.Step(entries);
    b = std::move(loading.back());
    loading.pop_back();
    entriesBuilt += spent;
    return spent;
  }

  // A finished build into the cache, or its failure remembered (`failure` set when it is kept).
  Object* Complete(const std::string& path, Building done, ResourceBuilder& builder, std::string& error,
                   Failure*& failure) {
    failure = nullptr;
    Entry entry;
    if (!builder.Finish(entry.prototype, entry.asset, error)) {
      if (done.cycle && !loading.empty()) {
        // Its error names a chain that starts outside it: the includer keeps the failure.
        Depend(done.files);
      } else {
        failure = &Remember(path, error, std::move(done.files), done.cycle, std::move(done.causes));
      }
      return nullptr;
    }
    if (entry.asset) {
      entry.asset->name_ = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
      entry.asset->path_ = path;
    }
    auto& slot = cache[path];
    slot = std::move(entry);
    return slot.object();
  }

  // `failure` comes back set when the load failed and the failure is kept.
  Object* Build(const std::string& path, const nlohmann::json& j, const FileStamp& stamp, std::string& error,
                Failure*& failure) {
    failure = nullptr;
    if (LoadingIndex(path) < loading.size()) {
      error = FileOf(path) + ": includes itself: " + LoadingChainTo(path);
      return nullptr;
    }
    Building b{path, {{path, stamp}}, false, {}};
    std::unique_ptr<ResourceBuilder> builder = NewBuilder(path, j);
    Slice(b, *builder, std::numeric_limits<std::size_t>::max());
    return Complete(path, std::move(b), *builder, error, failure);
  }

  SlicedBuild* SlicedBuildOf(const std::string& path) {
    for (const auto& s : slicing) {
      if (s->path == path) return s.get();
    }
    return nullptr;
  }

  void StartSliced(const std::string& path, std::shared_ptr<nlohmann::json> j, const FileStamp& stamp,
                   std::function<void(Object*)> finish) {
    if (SlicedBuild* s = SlicedBuildOf(path)) {
      s->finishes.push_back(std::move(finish));
      return;
    }
    auto s = std::make_unique<SlicedBuild>();
    s->path = path;
    s->json = std::move(j);
    s->building = {path, {{path, stamp}}, false, {}};
    s->builder = NewBuilder(path, *s->json);
    s->finishes.push_back(std::move(finish));
    slicing.push_back(std::move(s));
    // Its first slice in this frame, as a whole build used to be.
    if (!slicesPosted) BuildSlices();
  }

  void BuildSlices() {
    slicesPosted = false;
    std::size_t budget = kBuildEntriesPerFrame;
    while (!slicing.empty() && budget > 0) {
      SlicedBuild& s = *slicing.front();
      if (const auto it = cache.find(s.path); it == cache.end()) {
        budget -= std::min(budget, Slice(s.building, *s.builder, budget));
        if (!s.builder->done()) break;
      }
      std::unique_ptr<SlicedBuild> job = std::move(slicing.front());
      slicing.pop_front();
      // A load that could not wait may have built the same path meanwhile.
      Object* built = nullptr;
      if (const auto it = cache.find(job->path); it != cache.end()) {
        built = it->second.object();
      } else {
        std::string error;
        Failure* failure = nullptr;
        built = Complete(job->path, std::move(job->building), *job->builder, error, failure);
        if (!built) Tell(error, failure);
      }
      for (auto& finish : job->finishes) finish(built);
    }
    if (!slicing.empty() && queue) {
      slicesPosted = true;
      queue->Post([this] { BuildSlices(); });
    }
  }

  Object* LoadSync(const std::string& path, bool nested, std::string& error, Failure*& failure) {
    failure = nullptr;
    if (auto it = cache.find(path); it != cache.end()) return it->second.object();
    if (Failure* f = Remembered(path); f && !(nested && f->cycle)) {
      // Every includer fails with it: the reason once, then a pointer to it.
      error =
          nested && f->told ? FileOf(path) + ": did not load (its error is in an earlier line)" : f->error;
      Depend(f->files);
      failure = f;
      return nullptr;
    }
    if (loading.size() >= static_cast<std::size_t>(kMaxTemplateDepth)) {
      // Each include is a level of the tree too; stop the chain before it runs the stack out.
      error = FileOf(path) + ": templates include each other deeper than " +
              std::to_string(kMaxTemplateDepth) + " levels: " + LoadingChainTo(path);
      Depend({{path, StampOf(path)}});
      return nullptr;
    }
    const FileStamp stamp = StampOf(path);
    nlohmann::json j;
    if (!ReadJsonFile(path, j, error)) {
      failure = &Remember(path, error, {{path, stamp}});
      return nullptr;
    }
    return Build(path, j, stamp, error, failure);
  }

  // Logs a failure unless it was told before; the nested failures its text includes are told with it.
  void Tell(const std::string& error, Failure* failure) {
    if (failure && failure->told) return;
    Log::Error(error);
    for (Failure* f = failure; f && !f->told;) {
      f->told = true;
      const auto cause = f->causes.empty() ? failed.end() : failed.find(f->causes.front());
      f = cause == failed.end() ? nullptr : &cause->second;
    }
  }

  Object* LoadSyncLogged(const std::string& path) {
    std::string error;
    Failure* failure = nullptr;
    Object* o = LoadSync(path, false, error, failure);
    if (!o) Tell(error, failure);
    return o;
  }

  SceneObject* LoadNested(const std::string& path, std::string& error) {
    if (const std::size_t at = LoadingIndex(path); at < loading.size()) {
      error = "cycle: " + LoadingChainTo(path);
      for (std::size_t i = at; i < loading.size(); ++i) loading[i].cycle = true;
      return nullptr;
    }
    Failure* failure = nullptr;
    Object* o = LoadSync(path, true, error, failure);
    if (!o) {
      if (failure && !loading.empty()) loading.back().causes.push_back(path);
      return nullptr;
    }
    auto* root = dynamic_cast<SceneObject*>(o);
    if (!root) error = FileOf(path) + ": is a data asset, not an object template";
    return root;
  }

  // Told once per path and kind: a reference of the wrong kind may be looked up every frame.
  void WrongKind(const std::string& path, const char* wanted, const std::string& message) {
    if (wrongKindTold.insert(std::string(wanted) + ":" + path).second) Log::Error(message);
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
  // By file, not path: the asset root may change (tests).
  std::string file = FileOf(path);
  const Impl::Clock::time_point now = Impl::Clock::now();
  if (const auto it = impl_->present.find(file); it != impl_->present.end()) {
    if (now < it->second) return true;
    impl_->present.erase(it);
  }
  const FileStamp stamp = StampOf(path);
  if (!stamp.exists) {
    // A template refused for a missing asset loads once the asset appears.
    impl_->Depend({{path, stamp}});
    return false;
  }
  impl_->present.emplace(std::move(file), now + impl_->recheckInterval);
  return true;
}

SceneObject* Resources::LoadTemplate(const std::string& path) {
  Object* o = impl_->LoadSyncLogged(path);
  if (!o) return nullptr;
  auto* root = dynamic_cast<SceneObject*>(o);
  if (!root) impl_->WrongKind(path, "template", FileOf(path) + ": is a data asset, not an object template");
  return root;
}

SceneObject* Resources::LoadNestedTemplate(const std::string& path, std::string& error) {
  return impl_->LoadNested(path, error);
}

DataAsset* Resources::LoadAsset(const std::string& path) {
  Object* o = impl_->LoadSyncLogged(path);
  if (!o) return nullptr;
  auto* asset = dynamic_cast<DataAsset*>(o);
  if (!asset) impl_->WrongKind(path, "asset", FileOf(path) + ": is an object template, not a data asset");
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
  if (Impl::Failure* failure = impl_->Remembered(path)) {
    impl_->Tell(failure->error, failure);
    rt->mainThread().Post([finish] { finish(nullptr); });
    return request;
  }
  if (Impl::SlicedBuild* building = impl_->SlicedBuildOf(path)) {
    building->finishes.push_back(std::move(finish));
    return request;
  }
  MainThreadQueue* queue = &rt->mainThread();
  impl_->queue = queue;
  impl_->JoinFinished();
  auto finished = std::make_shared<std::atomic<bool>>(false);
  std::thread worker([this, queue, path, finish, finished]() mutable {
    auto j = std::make_shared<nlohmann::json>();
    auto error = std::make_shared<std::string>();
    const FileStamp stamp = StampOf(path);
    const bool ok = ReadJsonFile(path, *j, *error);
    finished->store(true);
    queue->Post([this, path, finish, j, error, ok, stamp] {
      // Another request may have finished the same path first.
      if (auto it = impl_->cache.find(path); it != impl_->cache.end()) {
        finish(it->second.object());
        return;
      }
      // Or failed it: told once.
      if (auto it = impl_->failed.find(path); it != impl_->failed.end()) {
        impl_->Tell(it->second.error, &it->second);
        finish(nullptr);
        return;
      }
      if (!ok) {
        impl_->Tell(*error, &impl_->Remember(path, *error, {{path, stamp}}));
        finish(nullptr);
        return;
      }
      impl_->StartSliced(path, j, stamp, finish);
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

std::size_t Resources::entriesBuilt() const { return impl_->entriesBuilt; }

void Resources::SetRecheckInterval(std::chrono::milliseconds interval) {
  impl_->recheckInterval = interval;
  const auto soonest = Impl::Clock::now() + impl_->recheckInterval;
  for (auto& [path, until] : impl_->present) until = std::min(until, soonest);
  for (auto& [path, failure] : impl_->failed) failure.nextCheck = std::min(failure.nextCheck, soonest);
}

void Resources::UnloadAll() {
  impl_->cache.clear();
  impl_->present.clear();
  impl_->failed.clear();
  impl_->wrongKindTold.clear();
}

Object* ResolveAssetForRef(const std::string& path, bool wantTemplate) {
  Resources& r = Resources::Get();
  return wantTemplate ? static_cast<Object*>(r.LoadTemplate(path)) : static_cast<Object*>(r.LoadAsset(path));
}

}  // namespace engine
