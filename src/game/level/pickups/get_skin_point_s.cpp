/*
 * Puts a shop skin on a gift point. Init subscribes to ownership events, then either hides the
 * point for an owned skin or builds a still preview from the skin's model. After that, Get or an
 * event carrying the same ID hides it. The prize getters read the shop item and fall back to 0 or
 * kNone when it is absent.
 */
#include "game/level/pickups/get_skin_point_s.h"

#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/datas/skin_data.h"
#include "game/level/triggers/player_trigger_s.h"

namespace {
const std::string kNone;

// The preview is a still figure: its animator and pose would write the same pose every frame.
void StandStill(engine::SceneObject& o) {
  for (const auto& c : o.components()) c->SetTicking(false);
  // Recurses because a model is a tree: components on nested objects have to stop ticking too.
  for (const auto& child : o.children()) StandStill(*child);
}
}  // namespace

void GetSkinPointS::Reflect(engine::TypeBuilder<GetSkinPointS>& t) {
  ReflectPoint(t);
  t.Field("shopData", &GetSkinPointS::shopData).Field("trigger", &GetSkinPointS::trigger);
}

// Null both for an unresolved item and for one of another type, so Init reports the two cases with
// one message.
SkinDataS* GetSkinPointS::Skin() const { return dynamic_cast<SkinDataS*>(shopData.Get()); }

int GetSkinPointS::Price() const { return shopData ? shopData->Price : 0; }
std::string GetSkinPointS::ID() const { return shopData ? shopData->ID : kNone; }
std::string GetSkinPointS::Name() const { return shopData ? shopData->Name : kNone; }
std::string GetSkinPointS::Description() const { return shopData ? shopData->Description : kNone; }
std::string GetSkinPointS::Avatar() const { return shopData ? shopData->Avatar : kNone; }

void GetSkinPointS::Init() {
  // Comes before the early returns, so the point listens for ownership even when no preview could
  // be built.
  LockedFeatureData::OnOwned.Subscribe(this, &GetSkinPointS::OwnSkin);
  SkinDataS* skin = Skin();
  if (!skin) {
    engine::Log::Error("GetSkinPointS '" + name() + "': shopData '" + shopData.path() +
                       "' is not a SkinDataS");
    return;
  }
  if (skin->IsOwned()) {
    Hide();
    return;
  }
  const engine::SceneObject* model = skin->ModelTemplate.Get();
  if (!model) {
    engine::Log::Error("GetSkinPointS '" + name() + "': skin \"" + skin->ID + "\" has no model template '" +
                       skin->ModelTemplate.path() + "'");
    return;
  }
  engine::Transform* parent = modelParent.Get();
  engine::SceneObject* preview =
      engine::Instantiate(*model, parent ? &parent->sceneObject() : &sceneObject());
  if (!preview) return;
  // The template may carry its own offset, turn or scale; resetting the local values makes the
  // preview take its parent's pose.
  preview->transform().SetLocalPosition({});
  preview->transform().SetLocalRotation(engine::Quaternion::Identity());
  preview->transform().SetLocalScale({1, 1, 1});
  StandStill(*preview);
}

void GetSkinPointS::OnDestroy() { LockedFeatureData::OnOwned.Unsubscribe(this, &GetSkinPointS::OwnSkin); }

void GetSkinPointS::Get() {
  ShopDataS* item = shopData.Get();
  if (!item) {
    engine::Log::Error("GetSkinPointS '" + name() + "': shopData '" + shopData.path() + "' is missing");
    return;
  }
  item->Own("");
  Hide();
}

void GetSkinPointS::OwnSkin(const std::string& id) {
  const ShopDataS* item = shopData.Get();
  // The event may name another item, so only a matching ID hides this point.
  if (item && item->HasSameID(id)) Hide();
}

void GetSkinPointS::OnPlayerEnter() {
  if (ShopDataS* item = shopData.Get()) item->Unlock();
}
