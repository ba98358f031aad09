#pragma once
// The start-up loading screen. Its bar fills over MaxTimeLoadAOAInStart + 1 s of real time, or finishes in
// endLoadTime s once the app-open ad step is over (and the remote configuration has arrived, with
// waitFirebase); then it waits for the game's own condition (SetWait), shows the banner and closes.
#include <functional>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "kodo/gui/base_gui.h"

namespace API {

class LoadingGUI : public KodoExtension::GUI::BaseGUI {
 public:
  /// The bar, a filled image (0 to 1).
  engine::Ref<engine::ui::Image> loadImage;
  /// Seconds of the final fill once the ad step is over.
  float endLoadTime = 1;
  /// Also wait for the remote configuration.
  bool waitFirebase = false;
  engine::Tween loadTween;
  /// Must hold before the screen closes; see SetWait.
  std::function<bool()> Wait;
  bool needWait = false;
  /// The bar has been filled completely.
  bool loadEnded = false;

  /// Stores the closing condition; returns this screen so the opener can go on configuring it.
  LoadingGUI* SetWait(std::function<bool()> condition);
  void Open() override;

  static void Reflect(engine::TypeBuilder<LoadingGUI>& t);

 protected:
  /// The app-open ad step is over and, with waitFirebase, the remote configuration has been fetched.
  virtual bool EndConditionHolds() const;
  /// Seconds of the long fill: the ad manager's MaxTimeLoadAOAInStart + 1.
  virtual float LoadSeconds() const;

 private:
  void FillTo1(float seconds);
  void OnLoadEnded();
  engine::Routine WaitEndCondition();
  engine::Routine EndLoad();
};

}  // namespace API
