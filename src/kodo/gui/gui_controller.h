#pragma once
// The one way to reach a screen. A screen is found by name (by default its class name without
// namespaces), created on first request from the template resourcePath + name as a child of the
// controller's object, and kept for the run. There is no stack: opening one screen closes no other.
// A missing template is logged (each time it is asked for) and yields nullptr.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "kodo/core/auto_instantiate_singleton.h"
#include "kodo/gui/base_gui.h"
#include "kodo/gui/simple_class_name.h"

namespace KodoExtension::GUI {

class GUIController : public AutoInstantiateSingletonKodo<GUIController> {
 public:
  /// Writes the information lines of LogInfor.
  bool showLog = false;
  /// Screen name to its one live instance, in registration order.
  std::vector<std::pair<std::string, engine::Ref<BaseGUI>>> instantiatedGUIs;
  /// Prefix of the resource path of screen templates.
  std::string resourcePath = "GUI/";

  template <class T>
  T* GetGUI(const std::string& guiName);
  template <class T>
  T* GetGUI() {
    return GetGUI<T>(SimpleClassNameOf<T>());
  }
  BaseGUI* GetGUI(const std::string& guiName) { return GetGUI<BaseGUI>(guiName); }

  /// Resolves the screen and opens it; returned so the caller can fill it in. nullptr when missing.
  template <class T>
  T* Open() {
    T* gui = GetGUI<T>();
    if (gui) gui->Open();
    return gui;
  }
  /// Resolves the screen (creating it when it never was) and closes it.
  template <class T>
  T* Close() {
    T* gui = GetGUI<T>();
    if (gui) gui->Close();
    return gui;
  }
  BaseGUI* Open(const std::string& guiName);
  BaseGUI* Close(const std::string& guiName);
  /// Closes every registered screen, open or not, in registration order.
  void HideAllGUI();

  void LogInfor(const std::string& content) const;
  void LogError(const std::string& content) const;

 private:
  BaseGUI* Registered(const std::string& guiName) const;
  /// The template's prototype when it exists and its root holds `hasType`, else logged and nullptr.
  const engine::SceneObject* FindTemplate(const std::string& guiName,
                                          bool (*hasType)(const engine::SceneObject&));
  BaseGUI* Spawn(const std::string& guiName, const engine::SceneObject& prototype,
                 BaseGUI* (*pick)(const engine::SceneObject&));
};

template <class T>
T* GUIController::GetGUI(const std::string& guiName) {
  static_assert(std::is_base_of_v<BaseGUI, T>, "screens derive from BaseGUI");
  if (T* existing = dynamic_cast<T*>(Registered(guiName))) return existing;
  const engine::SceneObject* prototype =
      FindTemplate(guiName, [](const engine::SceneObject& o) { return o.GetComponent<T>() != nullptr; });
  if (!prototype) return nullptr;
  return static_cast<T*>(Spawn(guiName, *prototype,
                               [](const engine::SceneObject& o) -> BaseGUI* { return o.GetComponent<T>(); }));
}

}  // namespace KodoExtension::GUI
