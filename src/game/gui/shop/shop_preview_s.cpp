#include "game/gui/shop/shop_preview_s.h"

#include "engine/core/time.h"
#include "game/character/character_animator_b.h"
#include "game/character/character_model_s.h"
#include "game/datas/data_manager_s.h"
#include "game/datas/skin_data.h"
#include "game/datas/vehicle_data.h"

namespace {

// Checked here, not left to the graphic: it would log on every pick of the same broken item.
template <class Record>
bool HasModel(const Record& r) {
  return !r.ModelTemplate.empty() && r.ModelTemplate.Get() != nullptr;
}

}  // namespace

void ShopPreviewS::Preview(ShopDataS* shopData, bool renew) {
  if (!renew && shopData && previewingData.Get() && previewingData->HasSameID(shopData)) return;
  previewingData = shopData;
  CharacterGraphicS* g = graphic.Get();
  if (!g) {
    told_.Error("graphic " + name(),
                [&] { return "ShopPreviewS '" + name() + "': no graphic to show items on"; });
    return;
  }
  const bool shown = Apply(*g, shopData);
  if (engine::SceneObject* missing = missingGroup.Get()) missing->SetActive(!shown);
  g->sceneObject().SetActive(shown);
}

void ShopPreviewS::SetShown(bool shown) {
  if (engine::Camera* cam = previewCamera.Get(); cam && cam->enabled() != shown) cam->SetEnabled(shown);
}

void ShopPreviewS::TellMissing(const ShopDataS& data, const char* field) {
  told_.Error(data.ID + "." + field, [&] {
    return "Shop preview: item \"" + data.ID + "\" (" + data.path() + ") has no usable " + field +
           "; a placeholder is shown";
  });
}

void ShopPreviewS::FrameTick() {
  CharacterGraphicS* g = graphic.Get();
  if (!g) return;
  Hold(*g);
  // Real time: the shop does not stop the game, but a slow-motion moment must not slow the turn.
  if (turnSpeed != 0) g->transform().Rotate({0, turnSpeed * engine::Time::unscaledDeltaTime(), 0});
}

bool ShopPreviewSkinS::Apply(CharacterGraphicS& g, ShopDataS* data) {
  auto* skin = dynamic_cast<SkinDataS*>(data);
  if (!skin) return false;
  if (!HasModel(*skin)) {
    TellMissing(*skin, "ModelTemplate");
    return false;
  }
  g.ChangeModel(skin);
  if (!g.currentVehicle.Get()) {
    // The skin is shown riding, on the vehicle in use, as on the road.
    const DataManagerS* manager = DataManagerS::Ins();
    ListShopDataS* bikes = manager ? manager->BikeDatas() : nullptr;
    if (auto* bike = dynamic_cast<VehicleDataS*>(bikes ? bikes->Using() : nullptr); bike && HasModel(*bike))
      g.ChangeVehicle(bike);
  }
  return true;
}

void ShopPreviewSkinS::Hold(CharacterGraphicS& g) {
  CharacterModelS* model = g.Character();
  if (CharacterAnimatorB* a = model ? model->Animator() : nullptr) {
    a->SetAngle(0);
    a->SetIsGrounded(true);
  }
}

bool ShopPreviewVehicleS::Apply(CharacterGraphicS& g, ShopDataS* data) {
  auto* bike = dynamic_cast<VehicleDataS*>(data);
  if (!bike) return false;
  if (!HasModel(*bike)) {
    TellMissing(*bike, "ModelTemplate");
    return false;
  }
  if (!g.Character()) {
    // The vehicle is shown ridden: by the skin in use, as on the road.
    const DataManagerS* manager = DataManagerS::Ins();
    ListShopDataS* skins = manager ? manager->ShopSkins() : nullptr;
    if (auto* skin = dynamic_cast<SkinDataS*>(skins ? skins->Using() : nullptr); skin && HasModel(*skin))
      g.ChangeModel(skin);
  }
  g.ChangeVehicle(bike);
  return true;
}

void ShopPreviewVehicleS::Hold(CharacterGraphicS& g) { g.SetMoveSpeed(1); }
