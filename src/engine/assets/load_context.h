#pragma once
// State of one load: where in which file we are (for error lines), the first error, and the
// references to resolve once the whole template tree exists.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class SceneObject;

/// Loads the template named by a "template" key: its prototype root, or nullptr with `error` set
/// (not logged: the including file reports it).
using NestedTemplateLoader = std::function<const SceneObject*(const std::string& path, std::string& error)>;

struct LoadContext {
  struct PendingRef {
    std::string jsonPath;
    std::string target;  // path from the template root; "" or "." is the root itself
    std::string wantType;
    std::function<bool(SceneObject& found)> assign;  // false: the object lacks the wanted component
  };

  std::string file;
  std::string jsonPath;
  std::string error;
  bool inTemplate = false;
  /// Objects and components of the template built so far, nested copies included.
  std::size_t entries = 0;
  std::vector<PendingRef> refs;
  NestedTemplateLoader loadTemplate;

  /// Records the first error as "<file>: <json path>: <message>" and returns false.
  bool Fail(const std::string& message) {
    if (error.empty()) error = file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + message;
    return false;
  }
};

/// Appends a segment to the JSON path for the scope's lifetime.
class JsonPathScope {
 public:
  JsonPathScope(LoadContext& ctx, const std::string& segment) : ctx_(ctx), size_(ctx.jsonPath.size()) {
    ctx_.jsonPath += "/";
    ctx_.jsonPath += segment;
  }
  JsonPathScope(LoadContext& ctx, std::size_t index) : JsonPathScope(ctx, std::to_string(index)) {}
  ~JsonPathScope() { ctx_.jsonPath.resize(size_); }
  JsonPathScope(const JsonPathScope&) = delete;
  JsonPathScope& operator=(const JsonPathScope&) = delete;

 private:
  LoadContext& ctx_;
  std::size_t size_;
};

/// Old object id -> its copy, while a tree is being copied.
struct CloneMap {
  std::unordered_map<InstanceId, Object*> map;
  Object* Find(InstanceId id) const {
    const auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
  }
};

}  // namespace engine
