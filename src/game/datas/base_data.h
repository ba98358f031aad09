#pragma once
// Common fields of every authored item: identity, display texts, icon. Items are the same item when
// their IDs are equal (ordinal, case-sensitive).
#include <string>
#include <string_view>

#include "engine/assets/data_asset.h"
#include "engine/assets/type_registry.h"

class BaseData : public engine::DataAsset {
 public:
  std::string ID;
  /// Display name; worlds and stages also build resource paths from it.
  std::string Name;
  std::string Description;
  /// Resource path of the icon image.
  std::string Avatar;
  /// Authoring order key; nothing reads it at run time.
  int SortPriority = 0;

  /// False for no item.
  bool HasSameID(const BaseData* other) const { return other && other->ID == ID; }
  bool HasSameID(std::string_view id) const { return ID == id; }

  static void Reflect(engine::TypeBuilder<BaseData>& t);
};
