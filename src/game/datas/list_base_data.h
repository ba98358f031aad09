#pragma once
// A catalogue: an ordered list of items, authored as resource paths of the item assets. Every item is
// loaded with the catalogue and stays loaded for the runtime; a path that does not load as a T refuses
// the catalogue. The list's order is the order of play and display.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/assets/type_registry.h"
#include "engine/core/log.h"
#include "game/datas/base_data.h"
#include "kodo/state/type_name.h"

template <class T>
class ListBaseData : public BaseData {
 public:
  /// The items, in catalogue order; never null entries once loaded.
  const std::vector<T*>& Datas() const { return datas_; }

  /// The first item with that ID, or nullptr.
  T* GetData(std::string_view id) const {
    for (T* data : datas_) {
      if (data->HasSameID(id)) return data;
    }
    return nullptr;
  }
  bool Has(std::string_view id) const { return GetData(id) != nullptr; }

  bool OnLoaded(std::string& error) override {
    datas_.clear();
    datas_.reserve(DataRefs.size());
    std::unordered_set<std::string> ids;
    for (std::size_t i = 0; i < DataRefs.size(); ++i) {
      T* data = DataRefs[i].Get();
      if (!data) {
        error = "Datas/" + std::to_string(i) + ": \"" + DataRefs[i].path() + "\" did not load as " +
                ItemTypeName();
        datas_.clear();
        return false;
      }
      // Allowed (the two share their stored state), but rarely meant.
      if (!ids.insert(data->ID).second) {
        engine::Log::Warning("Catalogue \"" + ID + "\": Datas/" + std::to_string(i) + " (\"" +
                             DataRefs[i].path() + "\") repeats the ID \"" + data->ID + "\"");
      }
      datas_.push_back(data);
    }
    return true;
  }

  static void Reflect(engine::TypeBuilder<ListBaseData>& t) {
    t.template Base<BaseData>().Field("Datas", &ListBaseData::DataRefs);
  }

  /// The authored item paths ("Datas" in the file).
  std::vector<engine::AssetRef<T>> DataRefs;

 private:
  static const std::string& ItemTypeName() { return KodoExtension::TypeNameOf<T>(); }

  std::vector<T*> datas_;
};
