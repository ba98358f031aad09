#pragma once
// The progress store: the four catalogues, loaded one after the other at start, and the player's
// stored progress. Stored values have no copy in memory: every read goes to the settings store.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "game/datas/booster/list_booster.h"
#include "game/datas/list_shop_data.h"
#include "game/datas/skin_data.h"
#include "game/datas/stage/list_world_data.h"
#include "game/datas/vehicle_data.h"
#include "kodo/core/singleton.h"

class DataManagerS : public KodoExtension::Singleton<DataManagerS> {
 public:
  /// A stage-clear reward screen is offered on every second stage unlocked.
  static constexpr int UnlockInterval = 2;
  static constexpr const char* kCatalogueRoot = "Datas/_List";
  /// The naming screen's input takes as many.
  static constexpr std::size_t UserNameMaxCharacters = 16;

  // Set once by the load routine; null until then, and null for a catalogue that did not load.
  ListShopDataS* ShopSkins() const { return shopSkins_; }
  ListShopDataS* BikeDatas() const { return bikeDatas_; }
  ListBoosterS* Booters() const { return booters_; }
  ListWorldDataS* Worlds() const { return worlds_; }
  bool IsLoaded() const { return isLoaded_; }

  static int Coin();
  static void SetCoin(int value);
  static int StageUnlockedCount();
  static void SetStageUnlockedCount(int value);
  /// The stored name through CleanUserName (a store written by an older version may hold anything;
  /// such a name is logged once).
  static std::string UserName();
  /// Stores and announces CleanUserName(name); an empty result is stored as empty.
  static void SetUserName(const std::string& name);
  /// What a name may be: see KodoExtension::NameFilter; at most UserNameMaxCharacters.
  static std::string CleanUserName(std::string_view name);
  /// The camera's field of view and the drag sensitivity, 0..1 (default 0.5): a stored value outside
  /// that is read clamped (NaN as the default) and logged naming its key; setting one clamps it too
  /// and announces it.
  static float FOVSeting();
  static void SetFOVSeting(float value);
  static float SensitiveSeting();
  static void SetSensitiveSeting(float value);

  /// Adds coins, then announces `quantity` coin icons flying to the bar.
  static void GetCoin(int value, int quantity);
  /// Spends when affordable; otherwise changes nothing and returns false.
  static bool SpendCoin(int value);
  void OnChangeUsing(const std::string& lastUseID, ShopDataS* data);

  static inline engine::Event<int> OnChangeCoin;
  static inline engine::Event<int> OnGetCoin;
  static inline engine::Event<const std::string&> OnUpdateUserName;
  static inline engine::Event<float> OnChangeFOV;
  static inline engine::Event<float> OnChangeSensitive;
  static inline engine::Event<SkinDataS*> OnChangeUsingSkin;
  static inline engine::Event<VehicleDataS*> OnChangeUsingBike;

  void OnFirstFrame() override;

 private:
  engine::Routine Load();
  template <class T>
  engine::Routine LoadCatalogue(const std::string& name, T** out);

  ListShopDataS* shopSkins_ = nullptr;
  ListShopDataS* bikeDatas_ = nullptr;
  ListBoosterS* booters_ = nullptr;
  ListWorldDataS* worlds_ = nullptr;
  bool isLoaded_ = false;
};
