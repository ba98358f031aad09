/*
 * Supplies screen texts by key from one JSON file under the resource root. The first lookup loads
 * the table, and later ones reuse it until Reload is called or the root changes. UIStringText puts
 * the text for its key into the Text beside it, on creation and on each SetKey.
 */
#include "kodo/gui/ui/ui_strings.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/assets/template_reader.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"

namespace KodoExtension::GUI {

namespace {

struct Table {
  std::string root;
  bool loaded = false;
  std::unordered_map<std::string, std::string> texts;
  /// Keys asked for and not found: each logged once, each showing itself.
  std::unordered_map<std::string, std::string> missing;
};

Table& TheTable() {
  static Table table;
  return table;
}

void Load(Table& table) {
  // Ends the life of the references Get has returned, so none may be held across a reload or a
  // change of root.
  table.texts.clear();
  table.missing.clear();
  table.root = engine::Resources::root();
  // Set before anything can fail, so a bad file is reported once per load and not at each lookup.
  table.loaded = true;
  const std::string file = table.root + "/" + UIStrings::kPath + ".json";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    engine::Log::Error(file + ": missing: every screen text shows its key");
    return;
  }
  // Checked before reading, so an oversized file is never pulled into memory. A failed size query
  // takes the same exit.
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > engine::kMaxResourceFileBytes) {
    engine::Log::Error(file + ": over the limit of " + std::to_string(engine::kMaxResourceFileBytes) +
                       " bytes for a resource file: every screen text shows its key");
    return;
  }
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  nlohmann::json j;
  std::string error;
  if (!engine::ParseResourceText(file, text, j, error)) {
    engine::Log::Error(error + ": every screen text shows its key");
    return;
  }
  if (!j.is_object()) {
    engine::Log::Error(file + ": not a JSON object of key to text: every screen text shows its key");
    return;
  }
  for (const auto& [key, value] : j.items()) {
    if (!value.is_string()) {
      engine::Log::Error(file + ": \"" + key + "\" is not a text; it shows its key");
      // One bad entry does not cost the rest of the table.
      continue;
    }
    table.texts.emplace(key, value.get<std::string>());
  }
}

Table& Current() {
  Table& table = TheTable();
  if (!table.loaded || table.root != engine::Resources::root()) Load(table);
  return table;
}

/// The path of `object` from its template's root, for the log.
std::string PathOf(const engine::SceneObject& object) {
  std::string path = object.name();
  for (const engine::SceneObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

}  // namespace

const std::string& UIStrings::Get(const std::string& key, std::string_view where) {
  Table& table = Current();
  if (auto it = table.texts.find(key); it != table.texts.end()) return it->second;
  // A key already recorded as missing returns here, before the log call below.
  if (auto it = table.missing.find(key); it != table.missing.end()) return it->second;
  engine::Log::Error(std::string(kPath) + ": no text for key \"" + key + "\" (asked by " +
                     std::string(where) + ")");
  // The returned reference stays valid as more keys are added, because unordered_map does not move
  // its elements when it grows.
  return table.missing.emplace(key, key).first->second;
}

// Neither logs nor records an unknown key, so it suits testing for optional texts; it can still
// trigger a load.
bool UIStrings::Has(const std::string& key) {
  Table& table = Current();
  return table.texts.contains(key);
}

// Only marks the table; the file is read at the next Get or Has. Texts already on screen stay
// until they are applied again.
void UIStrings::Reload() { TheTable().loaded = false; }

void UIStringText::OnCreate() { Apply(); }

void UIStringText::SetKey(std::string newKey) {
  key = std::move(newKey);
  Apply();
}

void UIStringText::Apply() {
  // An empty key leaves the Text's present content alone, also when it comes from SetKey.
  if (key.empty()) return;
  engine::ui::Text* text = sceneObject().GetComponent<engine::ui::Text>();
  if (!text) {
    engine::Log::Error(PathOf(sceneObject()) + ": UIStringText \"" + key + "\" has no Text beside it");
    return;
  }
  text->SetText(UIStrings::Get(key, PathOf(sceneObject())));
}

}  // namespace KodoExtension::GUI
