#pragma once
// Base of every screen: the component on the root of a screen template. Created once by the
// GUIController and kept for the run; closing only deactivates it.
//
// Lifecycle: the creation hook runs SetUp (derived screens wire their buttons there). Open activates
// the object and plays the show animation, then OnOpened; Close runs the pending CloseCallback, plays
// the hide animation, then deactivates the object and runs OnClosed. Opening while closing (or the
// reverse) cancels the running animation, whose completion never runs. With no animation to play,
// OnOpened / OnClosed run before Open / Close return.
#include <functional>
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "kodo/animation/gui_anim.h"

namespace KodoExtension::GUI {

class BaseGUI : public engine::Component {
 public:
  /// The screen animator on the screen's own object, found in SetUp.
  engine::Ref<Animation::GUIAnim> anim;
  /// The canvas on the screen's own object; see MainCanvas.
  engine::Ref<engine::ui::Canvas> mainCanvas;
  /// One-shot: runs at the start of the next Close, then is cleared.
  std::function<void()> CloseCallback;

  void OnCreate() final { SetUp(); }

  virtual void SetUp();
  virtual void Open();
  virtual void Close();
  /// After the show animation has finished.
  virtual void OnOpened() {}
  /// After the hide animation has finished; deactivates the object.
  virtual void OnClosed();

  void OnClose(std::function<void()> callback) { CloseCallback = std::move(callback); }
  /// The canvas on the screen's own object, fetched on first use and kept; nullptr when it has none.
  engine::ui::Canvas* MainCanvas();
  /// The simple name of the run-time class.
  const std::string& GuiName() const;

  static void Reflect(engine::TypeBuilder<BaseGUI>& t) { t.Field("mainCanvas", &BaseGUI::mainCanvas); }

 private:
  Animation::GUIAnim* Animator();
  mutable std::string guiName_;
};

}  // namespace KodoExtension::GUI
