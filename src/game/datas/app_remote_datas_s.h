#pragma once
// Tuning values that remote configuration may override; each field starts from the last value
// fetched (kept in the settings store) and takes the new one when the fetch completes.
#include <vector>

#include "api/remote_config/remote_value_attribute.h"
#include "engine/assets/type_registry.h"
#include "kodo/core/singleton.h"

class AppRemoteDatasS : public KodoExtension::Singleton<AppRemoteDatasS> {
 public:
  /// Offer the rating prompt after stage clears at all.
  bool UseRate = true;
  /// Stage-clear screens opened before the rating prompt is offered.
  int LevelToRate = 2;
  /// Seconds before the first fall-help offer.
  float TimeDelayShowFlyVehicle = 30;
  /// Extra seconds after each offer.
  float TimeDelayShowFlyVehicleIncrease = 30;
  /// Mirrored play-screen layout.
  bool SwapPlayLayout = false;

  static std::vector<API::RemoteConfig::RemoteMember> RemoteValues() {
    using API::RemoteConfig::RemoteValueAttribute;
    return {RemoteValueAttribute("use_rate", &AppRemoteDatasS::UseRate),
            RemoteValueAttribute("level_to_rate", &AppRemoteDatasS::LevelToRate),
            RemoteValueAttribute("time_delay_show_fly_vehicle", &AppRemoteDatasS::TimeDelayShowFlyVehicle),
            RemoteValueAttribute("time_delay_show_fly_vehicle_increase",
                                 &AppRemoteDatasS::TimeDelayShowFlyVehicleIncrease),
            RemoteValueAttribute("swap_play_ui_layout", &AppRemoteDatasS::SwapPlayLayout)};
  }

  static void Reflect(engine::TypeBuilder<AppRemoteDatasS>& t) {
    t.Field("UseRate", &AppRemoteDatasS::UseRate)
        .Field("LevelToRate", &AppRemoteDatasS::LevelToRate)
        .Field("TimeDelayShowFlyVehicle", &AppRemoteDatasS::TimeDelayShowFlyVehicle)
        .Field("TimeDelayShowFlyVehicleIncrease", &AppRemoteDatasS::TimeDelayShowFlyVehicleIncrease)
        .Field("SwapPlayLayout", &AppRemoteDatasS::SwapPlayLayout);
  }

  void SetUp() override;
};
