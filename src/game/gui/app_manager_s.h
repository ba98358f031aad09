#pragma once
// The start sequence: the loading screen until the first world is placed (the screens of play are
// prepared behind it), then the music, the naming screen on a first launch, then the player goes live
// with the play screen and the coin bar. The N key (with a hardware keyboard) opens the naming screen at
// any time.
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/core/routine.h"
#include "kodo/core/singleton.h"
#include "kodo/gui/base_gui.h"

class AppManagerS : public KodoExtension::Singleton<AppManagerS> {
 public:
  /// Resource path of the background music.
  std::string bgSound;
  /// The start sequence has completed.
  bool IsLoaded = false;

  void OnFirstFrame() override;
  void FrameTick() override;
  /// The player goes live; the play screen and the coin bar open.
  void CompleteLoad();
  /// Reports a rating prompt's answer (RateGUI::OnRate): the log line and "rate_app".
  void OnRate(int star);

  static void Reflect(engine::TypeBuilder<AppManagerS>& t) { t.Field("bgSound", &AppManagerS::bgSound); }

 private:
  /// Logs "Open screen: <name>" and opens it through the controller; nullptr when the screen is missing.
  template <class T>
  T* OpenScreen();
  void OnLoadingClosed();
  engine::Routine ContinueWithoutLoadingScreen();

  /// The first-launch naming step is open and its close goes on with the start.
  bool waitingForName_ = false;
};
