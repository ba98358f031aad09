/*
 * Contact starts the press, the end of the press requests the rewarded ad, and the reward calls
 * OnWatchSucess. Press and release both go through MoveButton and share buttonTween.
 */
#include "game/level/triggers/watch_ads_trigger_s.h"

#include "api/ads/rewarded_ad.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/tween/transform_tweens.h"

void WatchAdsTriggerS::MoveButton(engine::Vector3 to, std::function<void()> done) {
  // Only one tween may drive the button; otherwise a press and a release could pull it towards
  // different positions at once.
  buttonTween.Kill();
  engine::Transform* b = button.Get();
  if (!b) {
    engine::Log::Error("WatchAdsTriggerS \"" + sceneObject().name() + "\": button is not set");
    // The callback still runs without a button, so a missing reference costs the animation but not
    // the ad request.
    if (done) done();
    return;
  }
  buttonTween = engine::Tweens::MoveLocal(b, to, timeDo);
  if (done) buttonTween.OnComplete(std::move(done));
}

void WatchAdsTriggerS::ResetButton() { MoveButton(startPos, nullptr); }

void WatchAdsTriggerS::ClickButton(std::function<void()> finish) { MoveButton(clickPos, std::move(finish)); }

void WatchAdsTriggerS::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  // The press ends later, when this component may be gone, so the callback holds a Ref and looks
  // it up again.
  engine::Ref<WatchAdsTriggerS> self = this;
  ClickButton([self] {
    WatchAdsTriggerS* me = self.Get();
    if (!me) return;
    API::Ads::ShowRewardedThen(
        "get_" + me->ID, "WatchAdsTriggerS \"" + me->sceneObject().name() + "\"",
        [me] {
          if (me->OnWatchSucess) me->OnWatchSucess();
        },
        me);
  });
}

void WatchAdsTriggerS::OnTriggerExit(engine::Collider& other) {
  if (other.CompareTag("Player")) ResetButton();
}
