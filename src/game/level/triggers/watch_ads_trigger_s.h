#pragma once
// A button in the world that the rider rides into: it presses in, then asks for a rewarded ad for
// "get_" + ID; a granted reward calls OnWatchSucess. Leaving lets the button back out.
#include <functional>
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/physics/trigger_handler.h"
#include "engine/tween/tween.h"

class WatchAdsTriggerS : public engine::Component, public engine::ITriggerHandler {
 public:
  engine::Ref<engine::Transform> button;
  /// Local positions of the button at rest and pressed.
  engine::Vector3 startPos{0, 0, 0};
  engine::Vector3 clickPos{0, -0.2f, 0};
  /// Seconds of game time for each move of the button.
  float timeDo = 0.2f;
  /// Set by the owner of the offer; the ad location is "get_" + ID.
  std::string ID;
  /// Set by the owner of the offer; may be empty.
  std::function<void()> OnWatchSucess;
  engine::Tween buttonTween;

  /// Presses the button in, then calls `finish`.
  void ClickButton(std::function<void()> finish);
  void ResetButton();

  void OnFirstFrame() override { ResetButton(); }
  void OnDestroy() override { buttonTween.Kill(); }
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  static void Reflect(engine::TypeBuilder<WatchAdsTriggerS>& t) {
    t.Field("button", &WatchAdsTriggerS::button)
        .Field("startPos", &WatchAdsTriggerS::startPos)
        .Field("clickPos", &WatchAdsTriggerS::clickPos)
        .Field("timeDo", &WatchAdsTriggerS::timeDo);
  }

 private:
  void MoveButton(engine::Vector3 to, std::function<void()> done);
};
