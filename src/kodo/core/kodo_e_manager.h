#pragma once
// The library's own persistent manager: the shared, counted pause and the guided click tutorial.
// Also a host for routines of plain objects, since it always exists once used.
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "kodo/core/auto_instantiate_singleton.h"
#include "kodo/core/click_tutorial.h"

namespace KodoExtension {

class KodoEManager : public AutoInstantiateSingletonKodo<KodoEManager> {
 public:
  static constexpr const char* kClickTutorialPath = "Prefabs/ClickTutorial";

  /// Open pause requests. Not clamped: an unmatched UnPause leaves it negative. Pause popups step it
  /// directly, together with the time scale, so they share this one count.
  int numPaused = 0;
  /// The ClickTutorial of the template loaded by the last ShowClickTutorial.
  engine::Ref<ClickTutorial> tutorialTemplate;
  bool isShowingClickTutorial = false;

  /// Time scale 0, then one more pause request.
  static void Pause();
  /// One request fewer; at 0 or below the time scale goes back to 1.
  static void UnPause();
  static bool IsPaused();

  /// Pauses and shows the "Prefabs/ClickTutorial" overlay from the pool under `canvas`, pointing at
  /// `button`. When the button is tapped the pause is released and `finish` (may be empty) runs.
  /// While a tutorial shows, further requests are dropped with their callbacks. A missing or broken
  /// template is logged and finishes at once.
  static void ShowClickTutorial(engine::Transform* canvas, engine::Component* button,
                                std::function<void()> finish);

 private:
  void AddPause();
  void RemovePause();
  void EndTutorial();
};

}  // namespace KodoExtension
