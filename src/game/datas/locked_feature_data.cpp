/*
 * Keeps each item's unlocked and owned flags in the settings store and spreads ownership along the
 * authored links. OwnFeature handles one item and follows its links; linked items come back in
 * through their virtual Own, so the cascade runs depth first. A chain shared by all items records
 * those still in progress and stops the recursion at a loop.
 */
#include "game/datas/locked_feature_data.h"

#include <algorithm>

#include "engine/core/log.h"
#include "kodo/settings/settings_store_extension.h"

using KodoExtension::SettingsStoreExtension;

namespace {

// Items whose ownership is running, outermost first. Main thread only.
std::vector<const LockedFeatureData*>& OwnChain() {
  static std::vector<const LockedFeatureData*> chain;
  return chain;
}

// `again` closes the loop in the text: if A owns B and B owns A, the result is "A" -> "B" -> "A".
std::string ChainText(const std::vector<const LockedFeatureData*>& chain, const LockedFeatureData* again) {
  std::string text;
  for (const LockedFeatureData* item : chain) text += "\"" + item->ID + "\" -> ";
  return text + "\"" + again->ID + "\"";
}

// Null for a link that does not load as a locked feature; the caller skips it and goes on with the
// list.
LockedFeatureData* Resolve(const engine::AssetRef<LockedFeatureData>& ref, const LockedFeatureData& owner,
                           const char* list, std::size_t index) {
  LockedFeatureData* item = ref.Get();
  if (!item) {
    engine::Log::Error("Feature \"" + owner.ID + "\": " + list + "/" + std::to_string(index) + " \"" +
                       ref.path() + "\" is not a locked feature; skipped");
  }
  return item;
}

}  // namespace

// Compares length, prefix and ID in place, so an unchanged key builds no new string. The returned
// reference points into `cache`, whose text changes at the next rebuild.
const std::string& LockedFeatureData::Key(std::string& cache, std::string_view prefix) const {
  const bool current = cache.size() == prefix.size() + ID.size() &&
                       std::string_view(cache).substr(0, prefix.size()) == prefix &&
                       std::string_view(cache).substr(prefix.size()) == ID;
  if (!current) {
    cache.assign(prefix);
    cache += ID;
  }
  return cache;
}

bool LockedFeatureData::IsUnlocked() const {
  return SettingsStoreExtension::GetBool(Key(unlockKey_, "FEATURE_UNLOCKED_"), DefaultUnlocked);
}
void LockedFeatureData::SetIsUnlocked(bool value) {
  SettingsStoreExtension::SetBool(Key(unlockKey_, "FEATURE_UNLOCKED_"), value);
}
bool LockedFeatureData::IsOwned() const {
  return SettingsStoreExtension::GetBool(Key(ownedKey_, "FEATURE_OWNED_"), DefaultOwned);
}
void LockedFeatureData::SetIsOwned(bool value) {
  SettingsStoreExtension::SetBool(Key(ownedKey_, "FEATURE_OWNED_"), value);
}

void LockedFeatureData::Unlock() {
  SetIsUnlocked(true);
  OnUnlocked.Invoke(ID);
}

void LockedFeatureData::Lock() { SetIsUnlocked(DefaultUnlocked); }

void LockedFeatureData::Own(const std::string& /*placement*/) { OwnFeature(); }

bool LockedFeatureData::OwnFeature() {
  auto& chain = OwnChain();
  if (std::find(chain.begin(), chain.end(), this) != chain.end()) {
    engine::Log::Error("Feature ownership cycle " + ChainText(chain, this) +
                       ": the links of FeaturesToOwn of \"" + chain.back()->ID +
                       "\" loop back; not followed again");
    return false;
  }
  // Pushed before the links are followed, so that a path back to this item finds it. Only items in
  // progress are listed: one reached by two separate branches is owned, and announced, both times.
  chain.push_back(this);
  // Unlock raises its event even for an unlocked item, so the check avoids a second announcement.
  if (!IsUnlocked()) Unlock();
  UnlockNextFeatures();
  // Stored after the links: if A owns B, B is stored and announced before A is.
  SetIsOwned(true);
  chain.pop_back();
  OnOwned.Invoke(ID);
  return true;
}

// Unlock stops at the linked item, whereas Own goes on through that item's own lists.
void LockedFeatureData::UnlockNextFeatures() {
  for (std::size_t i = 0; i < FeaturesToUnlock.size(); ++i) {
    if (LockedFeatureData* item = Resolve(FeaturesToUnlock[i], *this, "FeaturesToUnlock", i)) item->Unlock();
  }
  for (std::size_t i = 0; i < FeaturesToOwn.size(); ++i) {
    if (LockedFeatureData* item = Resolve(FeaturesToOwn[i], *this, "FeaturesToOwn", i)) item->Own("");
  }
}

void LockedFeatureData::Reflect(engine::TypeBuilder<LockedFeatureData>& t) {
  t.Base<BaseData>()
      .Field("DefaultUnlocked", &LockedFeatureData::DefaultUnlocked)
      .Field("DefaultOwned", &LockedFeatureData::DefaultOwned)
      .Field("FeaturesToUnlock", &LockedFeatureData::FeaturesToUnlock)
      .Field("FeaturesToOwn", &LockedFeatureData::FeaturesToOwn);
}
