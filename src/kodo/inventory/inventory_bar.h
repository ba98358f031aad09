#pragma once
// Display widgets of the inventories: a counter that refreshes on every change of its item (and can
// fly icons into itself), and a lives bar "quantity/cap" with the countdown to the next unit.
#include <functional>
#include <string>

#include "engine/assets/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "kodo/gui/ui/get_point_bar.h"
#include "kodo/gui/ui/timer.h"
#include "kodo/inventory/inventory_data.h"

namespace KodoExtension::Inventory {

class InventoryBar : public engine::Component {
 public:
  engine::AssetRef<InventoryData> data;
  engine::Ref<engine::ui::Text> quantityText;
  engine::Ref<UI::GetPointBar> getPointBar;
  std::string getSound;

  void OnFirstFrame() override;
  void UpdateQuantities();
  /// Flies icons from `position` into the bar, then plays the sound, calls `complete` and refreshes.
  /// It animates only: the caller changes the quantity.
  void Get(engine::Vector3 position, int quantities, std::function<void()> complete);

  static void Reflect(engine::TypeBuilder<InventoryBar>& t) {
    t.Field("data", &InventoryBar::data)
        .Field("quantityText", &InventoryBar::quantityText)
        .Field("getPointBar", &InventoryBar::getPointBar)
        .Field("getSound", &InventoryBar::getSound);
  }

 private:
  void OnChange(InventoryData* inventory, bool isAdd);
};

class LimitedInventoryBar : public engine::Component {
 public:
  engine::AssetRef<LimitedInventory> inventoryData;
  engine::Ref<engine::ui::Button> getButton;
  engine::Ref<engine::Transform> spawnPos;
  engine::Ref<engine::ui::Text> quantityText;
  engine::Ref<engine::SceneObject> plusIcon;
  engine::Ref<UI::GetPointBar> getPointBar;
  engine::Ref<GUI::Timer> HeartTimer;

  void OnFirstFrame() override;
  void OnDestroy() override;
  void CalculateHeart();
  void OnAddHeart() { CalculateHeart(); }

  static void Reflect(engine::TypeBuilder<LimitedInventoryBar>& t) {
    t.Field("inventoryData", &LimitedInventoryBar::inventoryData)
        .Field("getButton", &LimitedInventoryBar::getButton)
        .Field("spawnPos", &LimitedInventoryBar::spawnPos)
        .Field("quantityText", &LimitedInventoryBar::quantityText)
        .Field("plusIcon", &LimitedInventoryBar::plusIcon)
        .Field("getPointBar", &LimitedInventoryBar::getPointBar)
        .Field("HeartTimer", &LimitedInventoryBar::HeartTimer);
  }

 private:
  void OnChange(InventoryData* inventory, bool isAdd);
  void OnFocus(bool focused);
};

}  // namespace KodoExtension::Inventory
