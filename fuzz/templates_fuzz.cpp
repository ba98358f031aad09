// A resource file as it may arrive (edited by hand, cut short, written by another version): parsed, then
// built as an object template or a data asset with every class the game registers. Its "template" keys
// load from the shipped assets, or are refused. A template that builds is instantiated into a scene,
// run for a frame and destroyed, as the game does with its prefabs.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/assets/template_reader.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/store/memory_settings_store.h"
#include "game/install.h"

namespace {

struct Setup {
  engine::MemorySettingsStore store;
  // Shipped templates, loaded once for every input that includes them.
  std::unique_ptr<engine::Resources> shipped;
  Setup() {
    engine::Log::SetStderr(false);  // each bad input logs a line; libFuzzer's output stays readable
    engine::SettingsStore::SetCurrent(&store);
    Game::Install();
    shipped = std::make_unique<engine::Resources>();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Never destroyed: its prototypes would outlive the object registry at exit.
  static Setup* setup = new Setup;
  const std::string text(reinterpret_cast<const char*>(data), size);
  nlohmann::json j;
  std::string error;
  if (!engine::ParseResourceText("Fuzz/Input.json", text, j, error)) return 0;
  std::unique_ptr<engine::SceneObject> prototype;
  std::unique_ptr<engine::DataAsset> asset;
  const bool built = engine::BuildResource("Fuzz/Input", "Fuzz/Input.json", j, prototype, asset, error,
                                           [](const std::string& path, std::string& why) {
                                             return setup->shipped->LoadNestedTemplate(path, why);
                                           });
  if (!built || !prototype) return 0;
  engine::Runtime rt;
  engine::SceneObject* copy = engine::Instantiate(*prototype);
  if (!copy) return 0;
  rt.Frame(1.0f / 60.0f);
  engine::SceneObject::Destroy(copy);
  rt.Frame(1.0f / 60.0f);
  return 0;
}
