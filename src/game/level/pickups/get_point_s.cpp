#include "game/level/pickups/get_point_s.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"

bool GetPointS::IsShown() const {
  const engine::SceneObject* m = main.Get();
  return m && m->activeSelf();
}

void GetPointS::Hide() const {
  if (engine::SceneObject* m = main.Get()) m->SetActive(false);
}

void GetPointS::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  Offer();
}

void GetPointS::Offer() {
  // The gift popup (rewarded ad on "get", interstitial "close_get_<ID>" on "close") is not in the
  // game yet; until it is, the prize cannot be offered and the point stays as it is.
  engine::Log::Warning("GetPointS '" + name() + "': the gift popup GiftGUIS is not available; gift \"" +
                       ID() + "\" not offered");
}
