#include "game/level/triggers/watch_ads_trigger_s.h"

#include "api/ads/ad_manager.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/tween/transform_tweens.h"

void WatchAdsTriggerS::MoveButton(engine::Vector3 to, std::function<void()> done) {
  buttonTween.Kill();
  engine::Transform* b = button.Get();
  if (!b) {
    engine::Log::Error("WatchAdsTriggerS \"" + sceneObject().name() + "\": button is not set");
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
  engine::Ref<WatchAdsTriggerS> self = this;
  ClickButton([self] {
    WatchAdsTriggerS* me = self.Get();
    if (!me) return;
    API::Ads::AdManager* ads = API::Ads::AdManager::Ins();
    if (!ads) {
      engine::Log::Error("WatchAdsTriggerS \"" + me->sceneObject().name() + "\": no AdManager in the scene");
      return;
    }
    ads->ShowRewardedVideo("get_" + me->ID, [self](bool success) {
      WatchAdsTriggerS* owner = self.Get();
      if (success && owner && owner->OnWatchSucess) owner->OnWatchSucess();
    });
  });
}

void WatchAdsTriggerS::OnTriggerExit(engine::Collider& other) {
  if (other.CompareTag("Player")) ResetButton();
}
