#pragma once
// An item the player unlocks and owns. Both flags live in the settings store under keys built from the
// ID (never the flags cached), so every record with the same ID shares them. Owning cascades to linked
// items.
#include <string>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/core/event.h"
#include "game/datas/base_data.h"

class LockedFeatureData : public BaseData {
 public:
  /// Raised by Unlock with the item's ID.
  static inline engine::Event<const std::string&> OnUnlocked;
  /// Raised by Own with the item's ID.
  static inline engine::Event<const std::string&> OnOwned;

  bool DefaultUnlocked = false;
  bool DefaultOwned = false;
  /// Unlocked when this item is owned.
  std::vector<engine::AssetRef<LockedFeatureData>> FeaturesToUnlock;
  /// Owned (through their own Own) when this item is owned.
  std::vector<engine::AssetRef<LockedFeatureData>> FeaturesToOwn;

  std::string UNLOCK_KEY() const { return "FEATURE_UNLOCKED_" + ID; }
  std::string OWNED_KEY() const { return "FEATURE_OWNED_" + ID; }

  /// Stored flags with the defaults above; the setters raise no event.
  bool IsUnlocked() const;
  void SetIsUnlocked(bool value);
  bool IsOwned() const;
  void SetIsOwned(bool value);

  /// Stores unlocked and raises OnUnlocked, also when it was unlocked already.
  void Unlock();
  /// Back to DefaultUnlocked (an item unlocked by default stays unlocked); no event.
  void Lock();
  /// Unlocks if needed, follows the linked lists, stores owned, raises OnOwned. `placement` is
  /// where it was obtained, for the shop's analytics.
  virtual void Own(const std::string& placement);
  /// Unlock every FeaturesToUnlock item, then Own("") every FeaturesToOwn item, in list order.
  void UnlockNextFeatures();

  static void Reflect(engine::TypeBuilder<LockedFeatureData>& t);

 protected:
  /// The base ownership steps. False when this item is already being owned further up the chain
  /// (an authored cycle): then nothing was done and the caller stops too.
  bool OwnFeature();

 private:
  // The keys as last built, rebuilt when the ID changed: checkpoints and screens ask every time, and a
  // built key is longer than a string holds without allocating.
  mutable std::string unlockKey_, ownedKey_;
  const std::string& Key(std::string& cache, std::string_view prefix) const;
};
