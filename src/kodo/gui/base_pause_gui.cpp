/*
 * Stops and resumes game time through a count shared by the pause screens; isPaused makes repeated
 * Open or Close calls on one screen change that count once.
 */
#include "kodo/gui/base_pause_gui.h"

#include "engine/core/time.h"
#include "kodo/core/kodo_e_manager.h"

namespace KodoExtension::GUI {

void BasePauseGUI::Open() {
  BasePopupGUI::Open();
  if (isPaused) return;
  isPaused = true;
  engine::Time::SetTimeScale(0);
  if (KodoEManager* m = KodoEManager::Ins()) ++m->numPaused;
}

void BasePauseGUI::Close() {
  BaseGUI::Close();
  if (!isPaused) return;
  isPaused = false;
  KodoEManager* m = KodoEManager::Ins();
  if (!m) return;
  if (--m->numPaused <= 0) engine::Time::SetTimeScale(1);
}

}  // namespace KodoExtension::GUI
