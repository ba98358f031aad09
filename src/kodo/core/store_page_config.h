#pragma once
// Where the app's store page is: an authored address, so moving stores or apps touches content, not
// code. "{0}" in it stands for the URL-encoded application identifier.
#include <string>

#include "engine/assets/data_asset.h"
#include "engine/assets/type_registry.h"

namespace KodoExtension {

class StorePageConfig : public engine::DataAsset {
 public:
  static constexpr const char* kPath = "Datas/Configs/StorePage";

  std::string urlFormat;

  bool OnLoaded(std::string& error) override {
    if (urlFormat.rfind("https://", 0) != 0) {
      error = "urlFormat \"" + urlFormat + "\" is not an https address";
      return false;
    }
    return true;
  }

  static void Reflect(engine::TypeBuilder<StorePageConfig>& t) {
    t.Field("urlFormat", &StorePageConfig::urlFormat);
  }
};

}  // namespace KodoExtension
