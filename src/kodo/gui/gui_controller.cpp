/*
 * Finds, creates and registers screens by name. A request first looks in instantiatedGUIs; on a
 * miss FindTemplate supplies a prototype holding the wanted component, and Spawn copies it under
 * the controller and records the result. Prepare takes the same path but leaves the copy inactive,
 * and PrepareInTurn runs Prepare for a list of names from a routine spread over frames. Because
 * they share the registry, a screen made by one route is found by the others.
 */
#include "kodo/gui/gui_controller.h"

#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"

namespace KodoExtension::GUI {

BaseGUI* GUIController::Open(const std::string& guiName) {
  BaseGUI* gui = GetGUI(guiName);
  if (gui) gui->Open();
  return gui;
}

BaseGUI* GUIController::Close(const std::string& guiName) {
  BaseGUI* gui = GetGUI(guiName);
  if (gui) gui->Close();
  return gui;
}

void GUIController::HideAllGUI() {
  // By index: a screen's Close may open another one and register it.
  for (std::size_t i = 0; i < instantiatedGUIs.size(); ++i) {
    BaseGUI* gui = instantiatedGUIs[i].second.Get();
    // Skipping inactive screens keeps their pending CloseCallback from running and a popup's count
    // from being lowered without an Open.
    if (gui && gui->sceneObject().activeSelf()) gui->Close();
  }
}

bool GUIController::Prepare(const std::string& guiName) {
  if (Registered(guiName)) return true;
  const engine::SceneObject* prototype = FindTemplate(
      guiName, [](const engine::SceneObject& o) { return o.GetComponent<BaseGUI>() != nullptr; });
  if (!prototype) return false;
  BaseGUI* gui = Spawn(guiName, *prototype,
                       [](const engine::SceneObject& o) -> BaseGUI* { return o.GetComponent<BaseGUI>(); });
  if (!gui) return false;
  // Closed, as after a close: made active first so its creation and enable hooks ran as for any screen.
  gui->sceneObject().SetActive(false);
  return true;
}

void GUIController::PrepareInTurn(std::vector<std::string> guiNames) {
  // The whole batch is counted up front, so PreparingCount includes names the routine has not
  // reached; the size is read before the list is moved away.
  preparing_ += guiNames.size();
  StartRoutine(PrepareEach(std::move(guiNames)));
}

// The names are taken by value so that they live in the routine itself; a reference could dangle
// once it is suspended.
engine::Routine GUIController::PrepareEach(std::vector<std::string> guiNames) {
  for (const std::string& name : guiNames) {
    if (!Registered(name)) {
      engine::Resources& resources = engine::Resources::Get();
      const std::string path = resourcePath + name;
      if (resources.Exists(path)) {
        // Read and parsed on a worker; the prototype is built when it completes, the copy a frame later.
        std::shared_ptr<engine::ResourceRequest> request = resources.LoadAsync(path);
        auto loaded = [request] { return request->isDone; };
        co_await engine::WaitUntil(loaded);
        co_await engine::NextFrame();
      }
      // Looks the name up again, so a screen opened during the waits above is not made twice. A
      // missing template skips the waits and is logged from here.
      Prepare(name);
      co_await engine::NextFrame();
    }
    // Also reached for names already registered or without a template, so the count still returns
    // to zero.
    --preparing_;
  }
}

void GUIController::LogInfor(const std::string& content) const {
  if (showLog) engine::Log::Info("[GuiController] " + content);
}

void GUIController::LogError(const std::string& content) const {
  engine::Log::Error("[GuiController] " + content);
}

BaseGUI* GUIController::Registered(const std::string& guiName) const {
  for (const auto& [name, gui] : instantiatedGUIs) {
    // Yields nullptr too when the entry exists but its Ref no longer resolves; the caller then
    // makes the screen anew.
    if (name == guiName) return gui.Get();
  }
  return nullptr;
}

const engine::SceneObject* GUIController::FindTemplate(const std::string& guiName,
                                                       bool (*hasType)(const engine::SceneObject&)) {
  const std::string path = resourcePath + guiName;
  engine::Resources& resources = engine::Resources::Get();
  // Checked first so that a missing screen gives our one line rather than the loader's too.
  const engine::SceneObject* prototype = resources.Exists(path) ? resources.LoadTemplate(path) : nullptr;
  if (prototype && hasType(*prototype)) return prototype;
  LogError("Cant find " + guiName + ". Please check path and prefab name to instantiate this GUI.");
  return nullptr;
}

BaseGUI* GUIController::Spawn(const std::string& guiName, const engine::SceneObject& prototype,
                              BaseGUI* (*pick)(const engine::SceneObject&)) {
  LogInfor("Instantiated GUI: " + guiName);
  engine::SceneObject* copy = engine::Instantiate(prototype, &sceneObject());
  if (!copy) return nullptr;
  copy->SetName(guiName);
  BaseGUI* gui = pick(*copy);
  // An existing entry for the name is refilled in place, which keeps one entry per name and its
  // position in the order HideAllGUI follows.
  for (auto& entry : instantiatedGUIs) {
    if (entry.first == guiName) {
      entry.second = gui;
      return gui;
    }
  }
  instantiatedGUIs.emplace_back(guiName, gui);
  return gui;
}

}  // namespace KodoExtension::GUI
