#pragma once
// Icons that jump out of a point and fly into a bar (collected coins). Each later icon flies
// timeIncrease seconds longer, so they arrive one after another; the destination bounces on each.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "kodo/pool/recyclable_object.h"

namespace KodoExtension::UI {

class JumpIcon : public RecyclableObject {
 public:
  engine::Ref<engine::ui::Image> iconImage;

  /// The sprite, at its native size when `nativeSize`.
  void SetIcon(const std::string& sprite, bool nativeSize);

  static void Reflect(engine::TypeBuilder<JumpIcon>& t) {
    RecyclableObject::Reflect(t);
    t.Field("iconImage", &JumpIcon::iconImage);
  }
};

class GetPointBar : public engine::Component {
 public:
  static constexpr const char* kIconPath = "Prefabs/JumpIcon";

  engine::Ref<engine::ui::RectTransform> destination;
  std::string icon;
  float jumpPower = 50;
  float jumpRange = 100;
  float timeIncrease = 0.15f;
  float totalTimeRoot = 1;
  /// Loaded from kIconPath when created.
  engine::AssetRef<JumpIcon> iconTemplate;

  void OnCreate() override;
  void OnDisable() override;
  void Get(int quantities, engine::Vector3 position, std::function<void()> stepFinish,
           std::function<void()> finish);

  static void Reflect(engine::TypeBuilder<GetPointBar>& t) {
    t.Field("destination", &GetPointBar::destination)
        .Field("icon", &GetPointBar::icon)
        .Field("jumpPower", &GetPointBar::jumpPower)
        .Field("jumpRange", &GetPointBar::jumpRange)
        .Field("timeIncrease", &GetPointBar::timeIncrease)
        .Field("totalTimeRoot", &GetPointBar::totalTimeRoot);
  }

 private:
  engine::Routine Run(int quantities, engine::Vector3 position, std::function<void()> stepFinish,
                      std::function<void()> finish);
  void Bounce();
  void Land(std::uint32_t flight);
  void Arrive(std::uint32_t flight);
  std::uint32_t TakeRun(std::function<void()> stepFinish, int quantities);
  std::uint32_t TakeFlight();

  // Kept in slots, so that the callbacks capture only a slot number and a flight allocates nothing
  // once the slots have grown to the most icons ever in the air.
  struct RunSlot {
    std::function<void()> stepFinish;
    int left = 0;
    std::uint32_t generation = 0;
    bool busy = false;
  };
  struct FlightSlot {
    engine::Ref<JumpIcon> icon;
    engine::Ref<engine::ui::RectTransform> to;
    float total = 0, r = 0;
    std::uint32_t run = 0, runGeneration = 0;
    bool busy = false;
  };
  std::vector<RunSlot> runs_;
  std::vector<FlightSlot> flights_;
  engine::Tween bounce_;
};

}  // namespace KodoExtension::UI
