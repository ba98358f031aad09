#pragma once
// A gift point on the course holding a prize (a booster or a skin). Riding into it offers the prize
// through the gift popup, whose rewarded ad grants it by Get(); a taken prize hides `main`.
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/trigger_handler.h"

class GetPointS : public engine::Component, public engine::ITriggerHandler {
 public:
  /// The visible pickup.
  engine::Ref<engine::SceneObject> main;
  /// Where a preview model of the prize stands.
  engine::Ref<engine::Transform> modelParent;

  // The prize's data.
  virtual int Price() const = 0;
  virtual std::string ID() const = 0;
  virtual std::string Name() const = 0;
  virtual std::string Description() const = 0;
  virtual std::string Avatar() const = 0;

  virtual void Init() {}
  /// Grants the prize (the popup's ad paid out).
  virtual void Get() {}

  /// Whether the visible pickup is shown.
  bool IsShown() const;

  void OnFirstFrame() override { Init(); }
  void OnTriggerEnter(engine::Collider& other) override;

  template <class T>
  static void ReflectPoint(engine::TypeBuilder<T>& t) {
    t.Field("main", &GetPointS::main).Field("modelParent", &GetPointS::modelParent);
  }

 protected:
  void Hide() const;
  /// Opens the gift popup for this prize.
  void Offer();
};
