#pragma once
// A gift point holding a skin: the prize owns and wears it for good. Until then a preview of the
// skin's model stands still on the point (in the pose it takes at rest, with no ticks of its own);
// once the skin is owned, from here or anywhere else, it hides.
#include "engine/assets/asset_ref.h"
#include "engine/core/object.h"
#include "game/datas/shop_data.h"
#include "game/level/pickups/get_point_s.h"

class PlayerTriggerS;
class SkinDataS;

class GetSkinPointS : public GetPointS {
 public:
  /// Must be a SkinDataS.
  engine::AssetRef<ShopDataS> shopData;
  /// Authoring reference; not read at run time.
  engine::Ref<PlayerTriggerS> trigger;

  int Price() const override;
  std::string ID() const override;
  std::string Name() const override;
  std::string Description() const override;
  std::string Avatar() const override;

  void Init() override;
  void Get() override;
  /// Some item became owned; this one hides the point.
  void OwnSkin(const std::string& id);
  /// Makes the skin available in the shop without owning it.
  void OnPlayerEnter();

  void OnDestroy() override;

  static void Reflect(engine::TypeBuilder<GetSkinPointS>& t);

 private:
  SkinDataS* Skin() const;
};
