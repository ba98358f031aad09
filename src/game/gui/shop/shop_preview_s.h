#pragma once
// The turning 3D model beside the shop's list: one per catalogue, showing the item last picked until
// the tab is left or the shop reopened (both put the item in use back). It ticks only while the shop
// is open, since it lives inside the screen.
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/camera/camera.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/character/character_graphic_s.h"
#include "game/datas/shop_data.h"

class ShopPreviewS : public engine::Component {
 public:
  /// The preview character.
  engine::Ref<CharacterGraphicS> graphic;
  /// Shown while the item shown has no usable model (the last good model stays behind it hidden).
  engine::Ref<engine::SceneObject> missingGroup;
  /// Draws the model into the picture the shop shows; on only while the preview's tab is selected.
  engine::Ref<engine::Camera> previewCamera;
  /// The model turns about its vertical axis, degrees per second of real time (0 stands still).
  float turnSpeed = 30;

  /// Whether this preview is the one drawn (its camera on). Switching costs no allocation, unlike
  /// activating the model's tree.
  void SetShown(bool shown);

  /// Shows `shopData` (none shows nothing new). Without `renew`, the item already shown is left as it is.
  void Preview(ShopDataS* shopData, bool renew);
  ShopDataS* PreviewingData() const { return previewingData.Get(); }

  void FrameTick() override;

  static void Reflect(engine::TypeBuilder<ShopPreviewS>& t) {
    t.Field("graphic", &ShopPreviewS::graphic)
        .Field("missingGroup", &ShopPreviewS::missingGroup)
        .Field("previewCamera", &ShopPreviewS::previewCamera)
        .Field("turnSpeed", &ShopPreviewS::turnSpeed);
  }

 protected:
  /// Puts the item on the graphic; false when it has no usable model (the caller shows the placeholder).
  virtual bool Apply(CharacterGraphicS& g, ShopDataS* data) = 0;
  /// Keeps the model in the pose it is shown in.
  virtual void Hold(CharacterGraphicS& g) = 0;
  /// One line per item and field, however often it is picked.
  void TellMissing(const ShopDataS& data, const char* field);

  engine::Ref<ShopDataS> previewingData;

 private:
  static inline engine::LogOnce told_;
};

/// Skins on the character, held in the neutral riding pose.
class ShopPreviewSkinS : public ShopPreviewS {
 public:
  static void Reflect(engine::TypeBuilder<ShopPreviewSkinS>& t) { t.Base<ShopPreviewS>(); }

 protected:
  bool Apply(CharacterGraphicS& g, ShopDataS* data) override;
  void Hold(CharacterGraphicS& g) override;
};

/// Vehicles under the character, kept in their moving animation.
class ShopPreviewVehicleS : public ShopPreviewS {
 public:
  static void Reflect(engine::TypeBuilder<ShopPreviewVehicleS>& t) { t.Base<ShopPreviewS>(); }

 protected:
  bool Apply(CharacterGraphicS& g, ShopDataS* data) override;
  void Hold(CharacterGraphicS& g) override;
};
