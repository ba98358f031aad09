#pragma once
// Counted items kept in the settings store, items with a cap that come back one unit per period of
// real time (lives), and bundles of quantities tested, paid and refunded together. The game's own
// flows keep coins in the progress store; screens may use these as ready parts.
#include <string>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/type_registry.h"
#include "engine/core/event.h"
#include "engine/time/date_time.h"

namespace KodoExtension::Inventory {

class InventoryData : public engine::DataAsset {
 public:
  static constexpr const char* INVENTORY_QUANTITIES = "INVENTORY_QUANTITIES";

  /// Stored keys are built from it: unique among inventories.
  std::string ID;
  int defaultQuantity = 0;

  /// Every change of any inventory; `isAdd` is false for a consumption.
  static inline engine::Event<InventoryData*, bool> OnChangeQuantity;

  int Quantity() const;
  void AddQuantity(int q);
  void SetQuantity(int q);
  /// False, and nothing changes, when fewer than `q` are held.
  bool TryConsume(int q);

  static void Reflect(engine::TypeBuilder<InventoryData>& t) {
    t.Field("ID", &InventoryData::ID).Field("defaultQuantity", &InventoryData::defaultQuantity);
  }

 protected:
  virtual void OnComsume() {}
  std::string QuantityKey() const { return INVENTORY_QUANTITIES + ID; }
  void StoreQuantity(int q);
};

class LimitedInventory : public InventoryData {
 public:
  int MaxQuantity = 5;
  /// Seconds for one unit to come back. [> 0]
  int TimeRefill = 600;

  std::string TIME_START_COUNT_DOWN_KEY() const { return "TIME_START_COUNT_DOWN_KEY" + ID; }
  bool IsFull() const { return Quantity() >= MaxQuantity; }
  /// Hands out the units that came back since the stored start and moves the start on by what they
  /// took; the seconds until the next unit (0 when full). A start in the future (the clock was set
  /// back) hands out nothing until the clock passes it.
  int Refill(const engine::DateTime& now);
  int Refill() { return Refill(engine::DateTime::UtcNow()); }
  /// The stored start; `now` while none is stored.
  engine::DateTime CountDownStart(const engine::DateTime& now) const;

  bool OnLoaded(std::string& error) override;

  static void Reflect(engine::TypeBuilder<LimitedInventory>& t) {
    t.Base<InventoryData>()
        .Field("MaxQuantity", &LimitedInventory::MaxQuantity)
        .Field("TimeRefill", &LimitedInventory::TimeRefill);
  }

 protected:
  void OnComsume() override;
};

template <class T>
struct QuantityData {
  T Data{};
  int Quantity = 0;
};

/// One requirement: a quantity of one item.
struct TemporaryInventory : QuantityData<InventoryData*> {
  bool HasEnoughQuantity() const { return Data && Data->Quantity() >= Quantity; }
  void AddQuantity() const {
    if (Data) Data->AddQuantity(Quantity);
  }
  void SubtractQuantity() const {
    if (HasEnoughQuantity()) Data->TryConsume(Quantity);
  }
};

struct ListTemporaryInventory {
  std::vector<TemporaryInventory> Temporaries;

  /// True for no requirements.
  bool HasEnoughQuantities() const;
  void AddQuantity() const;
  void SubtractQuantity() const;
  /// The item of the first requirement that lacks quantity, or nullptr.
  InventoryData* GetNotEnoughInventory() const;
};

}  // namespace KodoExtension::Inventory
