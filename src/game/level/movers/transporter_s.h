#pragma once
// Waits for the player with its guide shown, then sets off once when he enters its volume. Derived
// transporters say where they go; a resetter volume or a revival brings them back to waiting.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/trigger_handler.h"

namespace engine {
class SceneObject;
}

class TransporterS : public engine::Component, public engine::ITriggerHandler {
 public:
  /// The marker inviting the player aboard; shown only while waiting.
  engine::Ref<engine::SceneObject> guide;
  /// Has set off (and not been reset since).
  bool isMoved = false;

  /// Back to waiting.
  virtual void ResetPosition();
  virtual void Go();
  virtual void Back();

  void OnFirstFrame() override { ResetPosition(); }
  void OnTriggerEnter(engine::Collider& other) override;

  template <class T>
  static void ReflectTransporter(engine::TypeBuilder<T>& t) {
    t.Field("guide", &TransporterS::guide);
  }
  static void Reflect(engine::TypeBuilder<TransporterS>& t) { ReflectTransporter(t); }

 protected:
  void ShowGuide(bool show) const;
};
