/*
 * Chooses the app's data directory and creates it on disk. The helpers return an empty string for
 * "not known", which Resolve turns into one logged error. Nothing is cached: each Resolve reads
 * the override and the environment again.
 */
#include "engine/platform/data_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

std::string g_override;

// An unset variable and an empty one look the same to callers.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string HomeDirectory() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  // Services and some launchers start without HOME.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* result = nullptr;
  // A user without an entry gives return value 0 with a null result, hence both tests. pw_dir
  // points into buffer, so it is copied into home before the buffer goes.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir) {
    home = result->pw_dir;
  }
  return home;
}

std::string Candidate(std::string_view product) {
  if (!g_override.empty()) return g_override;
  // Relative XDG paths are invalid and must be ignored.
  const std::string xdg = Env("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.front() == '/') return xdg + "/" + std::string(product);
  const std::string home = HomeDirectory();
  if (home.empty()) return "";
  // With home /home/me and product game this gives /home/me/.local/share/game.
  return home + "/.local/share/" + std::string(product);
}

}  // namespace

void DataDirectory::SetOverride(std::string dir) { g_override = std::move(dir); }

std::string DataDirectory::Resolve(std::string_view product) {
  const std::string dir = Candidate(product);
  if (dir.empty()) {
    Log::Error("Data directory: neither XDG_DATA_HOME nor a home directory is known; pass --data-dir DIR");
    return "";
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // is_directory writes ec anew, so an ec without an error below means the path was examined and
  // is something other than a directory.
  if (ec || !std::filesystem::is_directory(dir, ec)) {
    Log::Error("Data directory " + dir + " cannot be created: " +
               (ec ? ec.message() : std::string("a file of that name is in the way")));
    return "";
  }
  return dir;
}

}  // namespace engine
