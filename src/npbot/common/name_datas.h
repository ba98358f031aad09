#pragma once
// The pool of bot names (data asset "NameDatas", field "Names"). A name may be worn by several bots
// at once.
#include <string>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/type_registry.h"

namespace NPBot {

class NameDatas : public engine::DataAsset {
 public:
  std::vector<std::string> Names;

  static void Reflect(engine::TypeBuilder<NameDatas>& t) { t.Field("Names", &NameDatas::Names); }
};

}  // namespace NPBot
