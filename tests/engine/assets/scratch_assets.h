#pragma once
// Test helper: a private asset root for tests that write their own resource files, with the error lines
// logged while it lives (stderr kept quiet). The previous root comes back when it goes.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/log.h"

namespace testing_support {

class ScratchAssets {
 public:
  explicit ScratchAssets(const std::string& tag)
      : dir_(std::filesystem::temp_directory_path() / (tag + std::to_string(::getpid()))),
        previousRoot_(engine::Resources::root()) {
    std::filesystem::remove_all(dir_);
    engine::Resources::SetRoot(dir_.string());
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    engine::Log::SetStderr(false);
  }
  ~ScratchAssets() {
    engine::Log::RemoveSink(sink_);
    engine::Log::SetStderr(true);
    engine::Resources::SetRoot(previousRoot_);
    std::filesystem::remove_all(dir_);
  }
  ScratchAssets(const ScratchAssets&) = delete;
  ScratchAssets& operator=(const ScratchAssets&) = delete;

  /// Writes the resource file of `path` ("Prefabs/Bike" -> <root>/Prefabs/Bike.json).
  void Write(const std::string& path, const std::string& text) const {
    const std::filesystem::path file = dir_ / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  const std::filesystem::path& dir() const { return dir_; }

  std::vector<std::string> errors;

 private:
  std::filesystem::path dir_;
  std::string previousRoot_;
  int sink_ = 0;
};

}  // namespace testing_support
