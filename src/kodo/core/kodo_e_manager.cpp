/*
 * Ties a count of pause requests to the engine's time scale and runs one click tutorial at a time
 * on top of it. ShowClickTutorial takes a pause, spawns the pooled overlay and gives it a
 * completion callback. Finishing the overlay runs that callback, which gives the pause back before
 * the caller's own code continues.
 */
#include "kodo/core/kodo_e_manager.h"

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "kodo/pool/pool_objects.h"

namespace KodoExtension {

void KodoEManager::AddPause() {
  engine::Time::SetTimeScale(0);
  ++numPaused;
}

void KodoEManager::RemovePause() {
  --numPaused;
  // After two pauses, the first release leaves the count at 1 and time stopped; the second reaches
  // 0 and restarts it.
  if (numPaused <= 0) engine::Time::SetTimeScale(1);
}

void KodoEManager::EndTutorial() {
  isShowingClickTutorial = false;
  RemovePause();
}

void KodoEManager::Pause() {
  if (KodoEManager* m = Ins()) m->AddPause();
}

void KodoEManager::UnPause() {
  if (KodoEManager* m = Ins()) m->RemovePause();
}

bool KodoEManager::IsPaused() {
  const KodoEManager* m = Ins();
  return m && m->numPaused > 0;
}

void KodoEManager::ShowClickTutorial(engine::Transform* canvas, engine::Component* button,
                                     std::function<void()> finish) {
  KodoEManager* m = Ins();
  if (!m || m->isShowingClickTutorial) return;
  m->isShowingClickTutorial = true;
  m->AddPause();

  // Held by id: the manager may be gone by the time the player taps.
  auto done = [self = engine::Ref<KodoEManager>(m), finish = std::move(finish)] {
    // The flag and the pause are released first, so `finish` may itself start the next tutorial.
    if (KodoEManager* owner = self.Get()) owner->EndTutorial();
    if (finish) finish();
  };

  ClickTutorial* tmpl = nullptr;
  if (engine::SceneObject* root = engine::Resources::Get().LoadTemplate(kClickTutorialPath)) {
    tmpl = root->GetComponent<ClickTutorial>();
    if (!tmpl) {
      engine::Log::Error(std::string("KodoEManager.ShowClickTutorial: template \"") + kClickTutorialPath +
                         "\" has no ClickTutorial component");
    }
  }
  m->tutorialTemplate = tmpl;
  ClickTutorial* tutorial = tmpl ? PoolObjects::Ins()->Spawn(tmpl, canvas) : nullptr;
  if (!tutorial) {
    // Nothing to tap: give the pause back and let the caller's flow go on.
    done();
    return;
  }
  // With a null button, Show finishes at once, so `done` has already run when this call returns.
  tutorial->Show(button, std::move(done));
}

}  // namespace KodoExtension
