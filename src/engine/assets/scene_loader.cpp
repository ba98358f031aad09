/*
 * Turns a cached template into live scene objects: the prototype is cloned, and the clone hands
 * its children over as scene roots and is dropped on return. Hooks wait in one process-wide list
 * until a load succeeds.
 */
#include "engine/assets/scene_loader.h"

#include <vector>

#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"

namespace engine {
namespace {

struct Hooks {
  std::vector<std::function<void()>> list;
  bool ran = false;
};

Hooks& hooks() {
  static Hooks h;
  return h;
}

}  // namespace

void AddRunOnLoadHook(std::function<void()> hook) { hooks().list.push_back(std::move(hook)); }

bool LoadScene(const std::string& path) {
  SceneObject* prototype = Resources::Get().LoadTemplate(path);
  if (!prototype) {
    Log::Error("LoadScene: the scene " + path + " did not load");
    return false;
  }
  // One copy of the whole tree so references between root objects survive.
  std::unique_ptr<SceneObject> copy = ClonePrototype(*prototype);
  SceneObject::AddRootsToScene(copy->ReleasePrototypeChildren());
  Hooks& h = hooks();
  if (!h.ran) {
    // Set before the hooks run, so a hook that itself calls LoadScene does not start them again.
    h.ran = true;
    for (auto& hook : h.list) hook();
  }
  return true;
}

}  // namespace engine
