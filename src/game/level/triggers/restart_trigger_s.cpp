/*
 * Only raises the static event; the player argument is not used.
 */
#include "game/level/triggers/restart_trigger_s.h"

void RestartTriggerS::OnPlayerEnter(PlayerS&) { OnOfferRestart.Invoke(); }
