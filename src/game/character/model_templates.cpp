/*
 * Turns a skin or vehicle record into the model component on its template's root, or into null
 * after one logged error. Both public functions only choose the component type and the words for
 * the message; the shared template checks in order for an empty reference, a failed load and a
 * missing component.
 */
#include "game/character/model_templates.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/character/bike_model_s.h"
#include "game/character/character_model_s.h"
#include "game/datas/skin_data.h"
#include "game/datas/vehicle_data.h"

namespace {

template <class Model, class Record>
const Model* TemplateOf(const Record& record, std::string_view kind, std::string_view component,
                        std::string_view caller) {
  // Built only for an error: a bot dresses on every join.
  auto who = [&] {
    return std::string(caller) + ": " + std::string(kind) + " \"" + record.ID + "\" (" + record.path() + ")";
  };
  if (record.ModelTemplate.empty()) {
    engine::Log::Error(who() + " has no ModelTemplate; the current model is kept");
    return nullptr;
  }
  const engine::SceneObject* root = record.ModelTemplate.Get();
  // A reference that names a template can still fail to load, so this case reports the template's
  // path as well.
  if (!root) {
    engine::Log::Error(who() + ": its ModelTemplate \"" + record.ModelTemplate.path() +
                       "\" cannot be loaded; the current model is kept");
    return nullptr;
  }
  const Model* model = root->GetComponent<Model>();
  if (!model) {
    engine::Log::Error(who() + ": its ModelTemplate \"" + record.ModelTemplate.path() + "\" has no " +
                       std::string(component) + " on its root; the current model is kept");
  }
  // Still null when the component is missing: that branch logs and falls through to here.
  return model;
}

}  // namespace

const CharacterModelS* CharacterTemplateOf(const SkinDataS& skin, std::string_view caller) {
  return TemplateOf<CharacterModelS>(skin, "skin", "CharacterModelS", caller);
}

const BikeModelS* VehicleTemplateOf(const VehicleDataS& bike, std::string_view caller) {
  return TemplateOf<BikeModelS>(bike, "vehicle", "BikeModelS", caller);
}
