/*
 * Runs the start as a chain of callbacks. OnFirstFrame opens the loading screen, whose close leads
 * to OnLoadingClosed, and that reaches CompleteLoad either directly or through the close of the
 * naming screen. A loading or naming screen that can't be opened is passed over, so the start
 * still finishes. The naming step and the N key share waitingForName_, which records that
 * CompleteLoad is still owed.
 */
#include "game/gui/app_manager_s.h"

#include "api/analytics/firebase_logger.h"
#include "api/gui/loading_gui.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/input/keyboard.h"
#include "game/datas/data_manager_s.h"
#include "game/gui/currency_gui_s.h"
#include "game/gui/name_gui.h"
#include "game/gui/play_gui_s.h"
#include "game/gui/screen_requests.h"
#include "game/managers/gameplay_manager_s.h"
#include "game/stage/stage_manager_s.h"
#include "kodo/audio/audio_manager.h"
#include "kodo/core/game_extensions.h"
#include "kodo/gui/gui_controller.h"
#include "kodo/gui/rate_gui.h"

namespace {

// Polled during the start, when the stage manager may not exist yet; that counts as not ready.
bool StageReady() { return StageManagerS::Ins() && StageManagerS::Ins()->IsInitilized(); }

}  // namespace

// The body is visible only here, which is enough because the method is private.
template <class T>
T* AppManagerS::OpenScreen() {
  engine::Log::Info("Open screen: " + KodoExtension::GUI::SimpleClassNameOf<T>());
  return KodoExtension::GUI::GUIController::Ins()->Open<T>();
}

void AppManagerS::OnFirstFrame() {
  KodoExtension::GameExtensions::OnShowRateGUI.Subscribe(
      this, [this] { OpenScreen<KodoExtension::GUI::RateGUI>(); });
  KodoExtension::GUI::RateGUI::OnRate.Subscribe(this, &AppManagerS::OnRate);
  API::LoadingGUI* loading = OpenScreen<API::LoadingGUI>();
  // Behind the loading screen: no screen opened during the ride then reads its template in its frame.
  KodoExtension::GUI::GUIController::Ins()->PrepareInTurn(ScreensOfPlay());
  if (!loading) {
    // The start must not hang on a missing screen.
    StartRoutine(ContinueWithoutLoadingScreen());
    return;
  }
  loading->SetWait(StageReady);
  loading->CloseCallback = [this] { OnLoadingClosed(); };
}

engine::Routine AppManagerS::ContinueWithoutLoadingScreen() {
  // The same condition the loading screen is given, so either path goes on once the first stage is
  // ready.
  co_await engine::WaitUntil(StageReady);
  OnLoadingClosed();
}

void AppManagerS::OnLoadingClosed() {
  if (KodoExtension::Audio::AudioManager* audio = KodoExtension::Audio::AudioManager::Ins()) {
    audio->ChangeBGMusic(bgSound, false);
  } else {
    engine::Log::Error("AppManagerS: no AudioManager in the scene; no music");
  }
  // A stored name means the naming step is already done, so the start completes at once.
  if (!DataManagerS::UserName().empty()) {
    CompleteLoad();
    return;
  }
  NameGUI* name = OpenScreen<NameGUI>();
  if (!name) {
    CompleteLoad();
    return;
  }
  // Needed because N can put another callback in place of the one set below; the flag tells that
  // callback to complete the start.
  waitingForName_ = true;
  name->CloseCallback = [this] {
    waitingForName_ = false;
    CompleteLoad();
  };
}

void AppManagerS::CompleteLoad() {
  // Set before the player is looked up, so the start counts as complete and the screens open even
  // when there is no player to activate.
  IsLoaded = true;
  if (GameplayManagerS* gameplay = GameplayManagerS::Ins(); gameplay && gameplay->Player()) {
    gameplay->Player()->Active();
  } else {
    engine::Log::Error("AppManagerS: no player under a GameplayManagerS to activate");
  }
  OpenScreen<PlayGUIS>();
  OpenScreen<CurrencyGUIS>();
}

void AppManagerS::OnRate(int star) {
  engine::Log::Info("Rate: " + std::to_string(star));
  API::LogEvent::FirebaseLogger::LogEvent("rate_app",
                                          {API::LogEvent::Parameter("star", std::to_string(star))});
}

void AppManagerS::FrameTick() {
  if (!engine::Keyboard::present() || !engine::Keyboard::GetKeyDown(engine::Key::N)) return;
  NameGUI* name = OpenScreen<NameGUI>();
  if (!name) return;
  // A first-launch naming step that is still open keeps going on with the start when it closes.
  name->CloseCallback = [this] {
    // Once the start is complete this is false, so closing a naming screen opened with N doesn't
    // activate the player or open the play screens again.
    if (!waitingForName_) return;
    // Cleared before CompleteLoad, so a further close can't run it twice.
    waitingForName_ = false;
    CompleteLoad();
  };
}
