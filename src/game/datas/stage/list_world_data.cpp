/*
 * Translates between stage IDs, global indices and worlds by walking the worlds in order. OnLoaded
 * refuses a catalogue whose first world is missing or empty, and the fallbacks then use that first
 * stage without checking again, so the lookups need a successful load. Unlock state is read and
 * written through the stages, while the selected world's ID is kept in the settings store.
 */
#include "game/datas/stage/list_world_data.h"

#include "engine/store/settings_store.h"

namespace {
constexpr const char* kSelectedWorldKey = "selected_world_id";
}  // namespace

bool ListWorldDataS::OnLoaded(std::string& error) {
  if (!ListBaseData<WorldDataS>::OnLoaded(error)) return false;
  if (Datas().empty() || Datas().front()->Datas().empty()) {
    error = "the first world needs at least one stage (the start of the course)";
    return false;
  }
  return true;
}

StageDataS* ListWorldDataS::FirstLand() const { return Datas().front()->Datas().front(); }

StageDataS* ListWorldDataS::GetLastUnlockedStage() const {
  for (auto it = Datas().rbegin(); it != Datas().rend(); ++it) {
    if (StageDataS* stage = (*it)->GetLastUnlockedStage()) return stage;
  }
  return FirstLand();
}

int ListWorldDataS::GetLastUnlockedStageIndex() const { return GetIndex(GetLastUnlockedStage()->ID); }

int ListWorldDataS::GetIndex(std::string_view stageID) const {
  int index = 0;
  for (const WorldDataS* world : Datas()) {
    for (const StageDataS* stage : world->Datas()) {
      if (stage->HasSameID(stageID)) return index;
      ++index;
    }
  }
  // An unknown ID therefore looks the same to the caller as the very first stage.
  return 0;
}

StageDataS* ListWorldDataS::GetStage(int stageIndex) const {
  // Tested before the cast, which would turn a negative index into a huge unsigned one.
  if (stageIndex < 0) return FirstLand();
  std::size_t rest = static_cast<std::size_t>(stageIndex);
  for (const WorldDataS* world : Datas()) {
    if (rest < world->Datas().size()) return world->Datas()[rest];
    // With worlds of 3 and 4 stages, index 5 leaves 2 here and gives the second world's third
    // stage.
    rest -= world->Datas().size();
  }
  return FirstLand();
}

int ListWorldDataS::GetTotalStage() const {
  int total = 0;
  for (const WorldDataS* world : Datas()) total += static_cast<int>(world->Datas().size());
  return total;
}

WorldDataS* ListWorldDataS::FindWorld(std::string_view stageID) const {
  for (WorldDataS* world : Datas()) {
    if (world->Has(stageID)) return world;
  }
  return Datas().front();
}

void ListWorldDataS::ResetDatas() const {
  SetSelectedWorldID("");
  for (const WorldDataS* world : Datas()) {
    for (StageDataS* stage : world->Datas()) stage->SetIsUnlocked(stage->DefaultUnlocked);
  }
}

std::string ListWorldDataS::SelectedWorldID() {
  return engine::SettingsStore::Current().GetString(kSelectedWorldKey, "");
}

void ListWorldDataS::SetSelectedWorldID(const std::string& id) {
  engine::SettingsStore::Current().SetString(kSelectedWorldKey, id);
}
