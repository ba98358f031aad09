#pragma once
// The one way to reach a screen. A screen is found by name (by default its class name without
// namespaces), created on first request from the template resourcePath + name as a child of the
// controller's object, and kept for the run. There is no stack: opening one screen closes no other.
// A missing template is logged (each time it is asked for) and yields nullptr.
//
// Screens opened during play are prepared ahead (Prepare, PrepareInTurn): made closed from their
// template, so that opening one later parses and copies nothing inside that frame.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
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
  /// Closes every registered screen that is showing (opening, open or closing), in registration order;
  /// screens already closed, and prepared ones never opened, are left as they are.
  void HideAllGUI();

  /// Makes the screen now, closed, when it was never made: its template is loaded (when not cached)
  /// and copied, its creation hooks run, and it waits inactive until its first Open, which then costs
  /// what any later one does. False when the template is missing (logged as for Open).
  bool Prepare(const std::string& guiName);
  template <class T>
  bool Prepare() {
    return Prepare(SimpleClassNameOf<T>());
  }
  /// Prepares the screens one after another on later frames: each template is read and parsed on a
  /// worker, built on one frame and copied on the next, so no frame takes more than one step. A screen
  /// asked for meanwhile is made at once, as without preparing.
  void PrepareInTurn(std::vector<std::string> guiNames);
  /// The screens PrepareInTurn has still to make.
  std::size_t PreparingCount() const { return preparing_; }

  void LogInfor(const std::string& content) const;
  void LogError(const std::string& content) const;

 private:
  engine::Routine PrepareEach(std::vector<std::string> guiNames);
  std::size_t preparing_ = 0;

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
