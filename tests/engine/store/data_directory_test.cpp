/*
 * Checks the order in which the data directory is chosen: an override is used exactly as given,
 * then XDG_DATA_HOME and then .local/share under HOME, both with the product name added.
 * Environment variables and the override are state of the whole process, so each change is undone
 * when its scope or test ends.
 */
#include "engine/platform/data_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/store/log_capture.h"
#include "engine/store/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::DataDirectory;

// Sets or unsets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied into a string, since the pointer from getenv may not survive the setenv below. If the
    // variable was unset, old_ stays empty and the destructor unsets it again.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Not a copy: the name must outlive this object, as a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

class DataDirectoryTest : public ::testing::Test {
 protected:
  void TearDown() override { DataDirectory::SetOverride(""); }
  testing_support::TempDir dir;
};

TEST_F(DataDirectoryTest, PrefersOverrideThenXdgThenHome) {
  ScopedEnv home("HOME", dir / "home");
  {
    ScopedEnv xdg("XDG_DATA_HOME", dir / "xdg");
    EXPECT_EQ(DataDirectory::Resolve("someproduct"), dir / "xdg/someproduct");
    EXPECT_TRUE(fs::is_directory(dir / "xdg/someproduct"));

    DataDirectory::SetOverride(dir / "cli/data");
    EXPECT_EQ(DataDirectory::Resolve("someproduct"), dir / "cli/data");
    EXPECT_TRUE(fs::is_directory(dir / "cli/data"));
    // Cleared here because it would also win over the cases below.
    DataDirectory::SetOverride("");
  }
  {
    // A relative XDG_DATA_HOME is invalid and ignored.
    ScopedEnv xdg("XDG_DATA_HOME", "relative/path");
    EXPECT_EQ(DataDirectory::Resolve("someproduct"), dir / "home/.local/share/someproduct");
  }
  ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
  EXPECT_EQ(DataDirectory::Resolve("othergame"), dir / "home/.local/share/othergame");
  EXPECT_TRUE(fs::is_directory(dir / "home/.local/share/othergame"));
}

TEST_F(DataDirectoryTest, AFileInTheWayIsAnError) {
  // A regular file where the directory should go.
  std::ofstream(dir / "blocker") << "x";
  DataDirectory::SetOverride(dir / "blocker");
  testing_support::LogCapture log;
  EXPECT_EQ(DataDirectory::Resolve("someproduct"), "");
  EXPECT_TRUE(log.HasError({dir / "blocker"}));
}

}  // namespace
