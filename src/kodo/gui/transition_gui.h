#pragma once
// A full-screen curtain: fades in, lets the caller swap what is behind it, fades out, and blocks
// touches while it covers. A new ShowTransition drops the running one with its callbacks.
#include <functional>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "kodo/core/singleton.h"

namespace KodoExtension::GUI {

class TransitionGUI : public Singleton<TransitionGUI> {
 public:
  /// Seconds of real time.
  float timeOpen = 0.3f;
  float timeWait = 0.2f;
  float timeClose = 0.3f;
  engine::Ref<engine::ui::Image> curtain;

  bool IsShowing() const { return isShowing_; }

  void OnFirstFrame() override;
  void ShowTransition(std::function<void()> onEndClose, std::function<void()> onStartOpen,
                      std::function<void()> finish);

  static void Reflect(engine::TypeBuilder<TransitionGUI>& t) {
    t.Field("timeOpen", &TransitionGUI::timeOpen)
        .Field("timeWait", &TransitionGUI::timeWait)
        .Field("timeClose", &TransitionGUI::timeClose)
        .Field("curtain", &TransitionGUI::curtain);
  }

 private:
  engine::Routine Run(std::function<void()> onEndClose, std::function<void()> onStartOpen,
                      std::function<void()> finish);
  void Fade(float to);

  bool isShowing_ = false;
  engine::RoutineHandle routine_;
  engine::Tween fade_;
};

}  // namespace KodoExtension::GUI
