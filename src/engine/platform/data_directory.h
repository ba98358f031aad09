#pragma once
// Where the app keeps its files: the override given on the command line (--data-dir DIR), else
// $XDG_DATA_HOME/<product>, else $HOME/.local/share/<product>. Created on first resolve.
#include <string>
#include <string_view>

namespace engine {

class DataDirectory {
 public:
  /// Uses `dir` as the data directory itself (no product folder is added). Empty clears the override.
  static void SetOverride(std::string dir);
  /// The data directory for `product`, created with its parents if missing. Empty (logged) when no
  /// directory can be found or created.
  static std::string Resolve(std::string_view product);
};

}  // namespace engine
