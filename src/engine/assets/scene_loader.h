#pragma once
// The game's single scene is a template whose children become the scene's root objects.
#include <functional>
#include <string>

namespace engine {

/// Builds the scene from the template at `path`. After the first scene load of the process the
/// run-on-load hooks run once. Returns false (with a log line) when the template does not load.
bool LoadScene(const std::string& path);

/// Registers a hook the host runs once, after the first scene has been loaded.
void AddRunOnLoadHook(std::function<void()> hook);

}  // namespace engine
