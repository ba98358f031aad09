/*
 * Keeps item counts in the settings store and works out refills from elapsed time. Quantities are
 * read from the store on each call, not cached in the asset, and public changes write first and
 * raise OnChangeQuantity afterwards, so listeners read the new value. Refill needs no running
 * timer: it compares a stored start time with the current one.
 */
#include "kodo/inventory/inventory_data.h"

#include <algorithm>
#include <cstdint>

#include "engine/store/settings_store.h"
#include "kodo/settings/settings_store_extension.h"

namespace KodoExtension::Inventory {

int InventoryData::Quantity() const {
  return engine::SettingsStore::Current().GetInt(QuantityKey(), defaultQuantity);
}

void InventoryData::StoreQuantity(int q) { engine::SettingsStore::Current().SetInt(QuantityKey(), q); }

void InventoryData::AddQuantity(int q) {
  StoreQuantity(Quantity() + q);
  OnChangeQuantity.Invoke(this, true);
}

void InventoryData::SetQuantity(int q) {
  StoreQuantity(q);
  OnChangeQuantity.Invoke(this, true);
}

bool InventoryData::TryConsume(int q) {
  const int held = Quantity();
  if (held < q) return false;
  StoreQuantity(held - q);
  OnComsume();
  OnChangeQuantity.Invoke(this, false);
  return true;
}

bool LimitedInventory::OnLoaded(std::string& error) {
  if (TimeRefill <= 0) {
    error = "TimeRefill " + std::to_string(TimeRefill) + " is not a positive number of seconds";
    return false;
  }
  return true;
}

engine::DateTime LimitedInventory::CountDownStart(const engine::DateTime& now) const {
  return SettingsStoreExtension::GetDateTime(TIME_START_COUNT_DOWN_KEY(), now);
}

void LimitedInventory::OnComsume() {
  if (Quantity() >= MaxQuantity)
    SettingsStoreExtension::SetDateTime(TIME_START_COUNT_DOWN_KEY(), engine::DateTime::UtcNow());
}

// With TimeRefill 600, MaxQuantity 5, 2 held and a start 1500 seconds ago: 2 units are due, 4 are
// stored, the start moves on 1200 seconds, and the result is 600 - 300 = 300 seconds.
int LimitedInventory::Refill(const engine::DateTime& now) {
  if (IsFull()) return 0;
  // Keeps the divisions below from dividing by zero on an inventory that did not pass OnLoaded.
  const int period = std::max(TimeRefill, 1);
  const engine::DateTime start = CountDownStart(now);
  const double seconds = now.SecondsSince(start);
  // A clock set back: no units for negative time, and the start stays where it was.
  const std::int64_t elapsed = seconds > 0 ? static_cast<std::int64_t>(std::min(seconds, 1e15)) : 0;
  const std::int64_t units = elapsed / period;
  const int quantity = Quantity();
  const std::int64_t refilled = std::min<std::int64_t>(quantity + units, std::max(MaxQuantity, quantity));
  if (refilled != quantity) StoreQuantity(static_cast<int>(refilled));
  // Written even when no unit is due: while no start is stored, CountDownStart gives `now`, and
  // without this write each call would begin the wait afresh.
  SettingsStoreExtension::SetDateTime(TIME_START_COUNT_DOWN_KEY(),
                                      start.AddSeconds(static_cast<double>(units * period)));
  return static_cast<int>(std::max<std::int64_t>(period - elapsed % period, 0));
}

bool ListTemporaryInventory::HasEnoughQuantities() const {
  return std::all_of(Temporaries.begin(), Temporaries.end(),
                     [](const TemporaryInventory& t) { return t.HasEnoughQuantity(); });
}

void ListTemporaryInventory::AddQuantity() const {
  for (const TemporaryInventory& t : Temporaries) t.AddQuantity();
}

// An entry that lacks quantity is skipped while the others are still paid, so for all or nothing
// the caller tests HasEnoughQuantities first.
void ListTemporaryInventory::SubtractQuantity() const {
  for (const TemporaryInventory& t : Temporaries) t.SubtractQuantity();
}

// An entry with null Data counts as lacking and also yields nullptr.
InventoryData* ListTemporaryInventory::GetNotEnoughInventory() const {
  for (const TemporaryInventory& t : Temporaries)
    if (!t.HasEnoughQuantity()) return t.Data;
  return nullptr;
}

}  // namespace KodoExtension::Inventory
