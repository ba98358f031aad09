/*
 * Drives a screen through showing and hiding. Open and Close each hand a completion to the
 * screen's animator, or run it at once when there is none, and that completion calls OnOpened or
 * OnClosed.
 */
#include "kodo/gui/base_gui.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "kodo/gui/simple_class_name.h"

namespace KodoExtension::GUI {

void BaseGUI::SetUp() { anim = GetComponent<Animation::GUIAnim>(); }

Animation::GUIAnim* BaseGUI::Animator() {
  Animation::GUIAnim* a = anim.Get();
  if (!a) {
    engine::Log::Error("[GuiController] " + GuiName() + " (object \"" + sceneObject().name() +
                       "\") has no GUIAnim; add one to the root of its template. Shown and hidden at once.");
  }
  return a;
}

void BaseGUI::Open() {
  sceneObject().SetActive(true);
  // The completion can run long after this call, so it holds a Ref and checks it instead of
  // capturing this.
  engine::Ref<BaseGUI> self(this);
  auto finish = [self] {
    if (BaseGUI* gui = self.Get()) gui->OnOpened();
  };
  if (Animation::GUIAnim* a = Animator()) {
    a->PlayAnim(Animation::GraphicState::Visible, finish);
  } else {
    finish();
  }
}

void BaseGUI::Close() {
  if (CloseCallback) {
    // Taken out first: the callback may set a new one for the next close.
    std::function<void()> callback = std::move(CloseCallback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    CloseCallback = nullptr;
    callback();
  }
  engine::Ref<BaseGUI> self(this);
  auto finish = [self] {
    if (BaseGUI* gui = self.Get()) {
      // Done here as well as in the base OnClosed, so an override that skips the base still leaves
      // the object inactive.
      gui->sceneObject().SetActive(false);
      gui->OnClosed();
    }
  };
  if (Animation::GUIAnim* a = Animator()) {
    a->PlayAnim(Animation::GraphicState::Hidden, finish);
  } else {
    finish();
  }
}

void BaseGUI::OnClosed() { sceneObject().SetActive(false); }

engine::ui::Canvas* BaseGUI::MainCanvas() {
  if (!mainCanvas) mainCanvas = GetComponent<engine::ui::Canvas>();
  return mainCanvas.Get();
}

const std::string& BaseGUI::GuiName() const {
  // typeid sees the most derived class only once construction is over; a call from a base
  // constructor would cache the base's name.
  if (guiName_.empty()) guiName_ = SimpleClassName(typeid(*this));
  return guiName_;
}

}  // namespace KodoExtension::GUI
