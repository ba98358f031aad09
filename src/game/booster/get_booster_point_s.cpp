/*
 * Fills a map pickup with its booster's details, starts that booster when the prize is given, and
 * hides the point once a booster with the same ID runs. Init subscribes to the manager's state
 * event and then checks the uses already under way; both paths end in UpdateState.
 */
#include "game/booster/get_booster_point_s.h"

#include "engine/core/log.h"
#include "game/booster/booster_manager_s.h"

namespace {
const std::string kNone;
}

std::string GetBoosterPointS::ID() const { return booster ? booster->ID : kNone; }
std::string GetBoosterPointS::Name() const { return booster ? booster->Name : kNone; }
std::string GetBoosterPointS::Description() const { return booster ? booster->Description : kNone; }
std::string GetBoosterPointS::Avatar() const { return booster ? booster->Avatar : kNone; }

void GetBoosterPointS::Init() {
  // A missing booster is only logged: the texts then come back empty and UpdateState matches
  // nothing.
  if (!booster)
    engine::Log::Error("GetBoosterPointS '" + name() + "': booster '" + booster.path() + "' is missing");
  // Told of each start rather than looking every frame: an idle point costs nothing.
  BoosterManagerS::OnUpdateBoosterState.Subscribe(this, &GetBoosterPointS::OnBoosterState);
  HideIfRunning();
}

void GetBoosterPointS::OnDestroy() {
  // The event is static and outlives the point, so the subscription made in Init has to be undone
  // here.
  BoosterManagerS::OnUpdateBoosterState.Unsubscribe(this, &GetBoosterPointS::OnBoosterState);
}

void GetBoosterPointS::Get() {
  BoosterManagerS* manager = BoosterManagerS::Ins();
  if (!manager) {
    engine::Log::Error("GetBoosterPointS '" + name() + "': no BoosterManagerS; booster \"" + ID() +
                       "\" not run");
    return;
  }
  manager->UseBooster(booster.Get(), "map");
}

void GetBoosterPointS::UpdateState(const BoosterS* b, bool value) {
  const BoosterS* mine = booster.Get();
  // Ends (value false) are ignored, so nothing here shows the point again.
  if (value && mine && mine->HasSameID(b)) Hide();
}

void GetBoosterPointS::HideIfRunning() {
  const BoosterManagerS* manager = BoosterManagerS::Ins();
  if (!manager || !IsShown()) return;
  for (const BoosterManagerS::ActiveBooster& use : manager->ActiveBoosters())
    UpdateState(use.booster.Get(), true);
}
