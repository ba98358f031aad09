#pragma once
// The coin balance on the currency screen: the stored balance from its first frame, each change at
// once, and the collected coins' icons flying in from getCoinPosition after the number changed.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "kodo/gui/ui/get_point_bar.h"

class CoinBarS : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> coinText;
  engine::Ref<KodoExtension::UI::GetPointBar> getPoint;
  engine::Ref<engine::Transform> getCoinPosition;

  void OnFirstFrame() override;
  void UpdateValue(int value);
  void OnGetCoin(int quantity);

  static void Reflect(engine::TypeBuilder<CoinBarS>& t) {
    t.Field("coinText", &CoinBarS::coinText)
        .Field("getPoint", &CoinBarS::getPoint)
        .Field("getCoinPosition", &CoinBarS::getCoinPosition);
  }
};
