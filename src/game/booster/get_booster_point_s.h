#pragma once
// A gift point holding a booster: the prize runs the booster at once (placement "map"). The point
// hides as soon as a booster with the same ID starts, from here or from the play screen, and stays
// hidden for the rest of the world's life.
#include "engine/assets/asset_ref.h"
#include "game/datas/booster/booster.h"
#include "game/level/pickups/get_point_s.h"

class GetBoosterPointS : public GetPointS {
 public:
  engine::AssetRef<BoosterS> booster;

  int Price() const override { return 0; }
  std::string ID() const override;
  std::string Name() const override;
  std::string Description() const override;
  std::string Avatar() const override;

  void Init() override;
  void Get() override;
  /// `b` started (value true) or ended; a start of this point's booster hides it.
  void UpdateState(const BoosterS* b, bool value);

  void OnDestroy() override;

  static void Reflect(engine::TypeBuilder<GetBoosterPointS>& t) {
    ReflectPoint(t);
    t.Field("booster", &GetBoosterPointS::booster);
  }

 private:
  void OnBoosterState(BoosterS* b, bool value) { UpdateState(b, value); }
  /// Uses that started before the point was there.
  void HideIfRunning();
};
