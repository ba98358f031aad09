/*
 * Checks the SQLite store against real files in a temporary directory: what survives a reopen or a
 * killed process, how damaged files are set aside, and when opening is refused. The tests act from
 * outside the store, by writing raw bytes, running SQL through a separate connection or killing a
 * child process, then open the store and look at values, files and log lines. A store has to be
 * closed before its path is opened again, which is why many tests put the first session in a scope
 * of its own.
 */
#include "engine/store/sqlite_settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "engine/store/log_capture.h"
#include "engine/store/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::SqliteSettingsStore;
using testing_support::LogCapture;
using testing_support::TempDir;

// Replaces the whole file; binary mode keeps the bytes exactly as given.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Returns an empty string when the file cannot be opened, so callers that need it to exist check
// that separately.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs SQL on the file without going through the store, so it can leave contents that the store
// would not write. It creates the database if there is none, and the text may hold several
// statements.
void Exec(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// Files in `dir` whose names are `base` + ".corrupt-YYYYmmdd-HHMMSS" (+ an optional "-n").
std::vector<std::string> CorruptCopies(const std::string& dir, const std::string& base) {
  // The dots in the base name are escaped first, so "settings.db" becomes "settings\.db" and its
  // dot matches only a dot.
  const std::regex pattern(std::regex_replace(base, std::regex(R"(\.)"), R"(\.)") +
                           R"(\.corrupt-\d{8}-\d{6}(-\d+)?)");
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // The whole name must match, so the "-wal" file kept beside a copy is not counted as a copy.
    if (std::regex_match(name, pattern)) found.push_back(entry.path().string());
  }
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

TEST(SqliteSettingsStore, ValuesSurviveReopening) {
  TempDir dir;
  const std::string path = dir / "settings.db";
  {
    auto store = SqliteSettingsStore::Open(path);
    ASSERT_NE(store, nullptr);
    store->SetInt("coin", 120);
    store->SetFloat("fov_seting", 0.75f);
    store->SetString("user_name", "Ana");
    // Written and then deleted, to show that a delete is kept across sessions as well.
    store->SetInt("gone", 1);
    store->DeleteKey("gone");
  }
  auto store = SqliteSettingsStore::Open(path);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("coin", 0), 120);
  EXPECT_EQ(store->GetFloat("fov_seting", 0.5f), 0.75f);
  EXPECT_EQ(store->GetString("user_name", ""), "Ana");
  EXPECT_FALSE(store->HasKey("gone"));
  // A store that was closed normally must not be taken for a damaged one.
  EXPECT_TRUE(CorruptCopies(dir.path(), "settings.db").empty());
}

TEST(SqliteSettingsStore, AWriteSurvivesACrashRightAfterIt) {
  TempDir dir;
  const std::string path = dir / "settings.db";
  // The writes happen in a child so that it can be killed without ending the test run. It leaves
  // through _exit, which skips the exit handlers and static destructors inherited from the parent.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = SqliteSettingsStore::Open(path);
    if (!store || !store->SetInt("stage_unlocked_count", 42) || !store->SetString("user_name", "Bo"))
      _exit(1);
    raise(SIGKILL);  // no destructor, no checkpoint: the values exist only in the WAL
    _exit(2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Death by signal proves that both writes reported success; a failed one would have ended the
  // child with exit code 1.
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  // SQLite removes the -wal when the last connection closes cleanly, so its presence shows that no
  // clean close happened.
  EXPECT_TRUE(fs::exists(path + "-wal"));

  auto store = SqliteSettingsStore::Open(path);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("stage_unlocked_count", 0), 42);
  EXPECT_EQ(store->GetString("user_name", ""), "Bo");
}

// A batch is all or nothing: killed inside it, none of its writes is kept; once EndBatch returns, all are.
TEST(SqliteSettingsStore, ABatchIsKeptWholeOrNotAtAll) {
  TempDir dir;
  const std::string path = dir / "settings.db";
  // Both passes use the same file. The first tries to write 10 and must leave no "a" behind; the
  // second writes 20, which must be there.
  for (const bool killInside : {true, false}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto store = SqliteSettingsStore::Open(path);
      if (!store || !store->SetInt("before", 1)) _exit(1);
      engine::SettingsStore::Batch outer(*store);
      {
        engine::SettingsStore::Batch inner(*store);  // nested: only the outer one commits
        if (!store->SetInt("a", killInside ? 10 : 20) || !store->SetString("b", "x")) _exit(1);
      }
      if (killInside) raise(SIGKILL);
      // Ended by hand rather than by the scope, so that the result is checked and the commit is
      // done before the kill.
      if (!store->EndBatch()) _exit(1);
      store->BeginBatch();  // balances the outer scope
      raise(SIGKILL);
      _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    // Closed at the end of each pass, before the next child opens the same path.
    auto store = SqliteSettingsStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("before", 0), 1);
    if (killInside) {
      EXPECT_FALSE(store->HasKey("a"));
      EXPECT_FALSE(store->HasKey("b"));
    } else {
      EXPECT_EQ(store->GetInt("a", 0), 20);
      EXPECT_EQ(store->GetString("b", ""), "x");
    }
  }
}

TEST(SqliteSettingsStore, GarbageFileIsKeptAsideWithItsWalAndAFreshStoreWorks) {
  TempDir dir;
  const std::string path = dir / "settings.db";
  const std::string garbage = "this is not a database\x01\x02\x03" + std::string(5000, '\xAB');
  const std::string garbageWal = "wal garbage";
  WriteFile(path, garbage);
  WriteFile(path + "-wal", garbageWal);

  LogCapture log;
  auto store = SqliteSettingsStore::Open(path);
  ASSERT_NE(store, nullptr);

  const auto copies = CorruptCopies(dir.path(), "settings.db");
  ASSERT_EQ(copies.size(), 1u);
  // Compared inside EXPECT_TRUE, which keeps thousands of raw bytes out of a failure message.
  EXPECT_TRUE(ReadFile(copies[0]) == garbage);
  EXPECT_TRUE(ReadFile(copies[0] + "-wal") == garbageWal);
  EXPECT_TRUE(log.HasError({path, copies[0]}));

  EXPECT_TRUE(store->SetInt("coin", 5));
  // Must come before the next Open: a plain assignment would run Open while the old store is still
  // alive, and that is refused.
  store.reset();
  store = SqliteSettingsStore::Open(path);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("coin", 0), 5);
  // Still one copy, so the fresh store was accepted as valid on reopening.
  EXPECT_EQ(CorruptCopies(dir.path(), "settings.db").size(), 1u);
}

// One way to leave an unusable file at the path; it starts with an empty directory and must create
// the file itself.
struct DamageCase {
  const char* name;
  std::function<void(const std::string& path)> damage;
};
// Lets GoogleTest show the case by its name instead of dumping the bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class SqliteSettingsStoreDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(SqliteSettingsStoreDamage, IsMovedAsideAndReplaced) {
  TempDir dir;
  const std::string path = dir / "settings.db";
  GetParam().damage(path);
  ASSERT_TRUE(fs::exists(path));
  // Read before Open, which moves the file away.
  const std::string before = ReadFile(path);

  LogCapture log;
  auto store = SqliteSettingsStore::Open(path);
  ASSERT_NE(store, nullptr);
  const auto copies = CorruptCopies(dir.path(), "settings.db");
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_TRUE(ReadFile(copies[0]) == before) << "the copy differs from the damaged file";
  EXPECT_TRUE(log.HasError({path, copies[0]}));
  // The replacement starts empty; nothing is carried over from the damaged file.
  EXPECT_EQ(store->GetInt("coin", -1), -1);
  EXPECT_TRUE(store->SetInt("coin", 1));
  EXPECT_EQ(store->GetInt("coin", -1), 1);
}

// The cases range from bytes that are no database at all to a valid database whose settings table
// lacks the store's key and value columns. "SQLite format 3" is only 15 bytes, while a full SQLite
// header takes 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, SqliteSettingsStoreDamage,
    ::testing::Values(
        DamageCase{"GarbageBytes", [](const std::string& p) { WriteFile(p, std::string(4096, '\x5A')); }},
        DamageCase{"TruncatedHeader", [](const std::string& p) { WriteFile(p, "SQLite format 3"); }},
        DamageCase{"DamagedPages",
                   [](const std::string& p) {
                     {
                       // The 400 values of 200 bytes make 80,000 bytes, well above the 16,384
                       // required below. The scope closes the store before the file is read back
                       // and changed.
                       auto store = SqliteSettingsStore::Open(p);
                       for (int i = 0; i < 400; ++i) {
                         store->SetString("key" + std::to_string(i),
                                          std::string(200, static_cast<char>('a' + i % 26)));
                       }
                     }
                     // Keep the header page, wreck the tree pages after it.
                     std::string bytes = ReadFile(p);
                     ASSERT_GT(bytes.size(), 4u * 4096u);
                     // Overwrites bytes 4096 to 12287 and leaves the rest, so the file still
                     // starts with a valid header and the damage lies further in.
                     for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(i * 7);
                     WriteFile(p, bytes);
                   }},
        DamageCase{"ForeignSettingsTable",
                   [](const std::string& p) { Exec(p, "CREATE TABLE settings (name TEXT, data BLOB);"); }}),
    [](const ::testing::TestParamInfo<DamageCase>& param) { return std::string(param.param.name); });

TEST(SqliteSettingsStore, RepeatedCorruptionKeepsEveryCopy) {
  TempDir dir;
  const std::string path = dir / "settings.db";
  // Same second, so the timestamped names collide unless the store makes them unique.
  WriteFile(path, "first garbage");
  // The returned store is a temporary that is closed within this statement, so the path is free to
  // be overwritten next.
  ASSERT_NE(SqliteSettingsStore::Open(path), nullptr);
  WriteFile(path, "second garbage");
  ASSERT_NE(SqliteSettingsStore::Open(path), nullptr);

  const auto copies = CorruptCopies(dir.path(), "settings.db");
  ASSERT_EQ(copies.size(), 2u);
  std::vector<std::string> contents = {ReadFile(copies[0]), ReadFile(copies[1])};
  // Sorted so that the check does not depend on which copy received which name.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first garbage", "second garbage"}));
}

TEST(SqliteSettingsStore, ASecondOpenOfALiveStoreFailsWithoutTouchingIt) {
  TempDir dir;
  const std::string path = dir / "settings.db";
  auto first = SqliteSettingsStore::Open(path);
  ASSERT_NE(first, nullptr);
  first->SetInt("coin", 7);

  LogCapture log;
  // A store in use is an error for the second caller but not a sign of damage: no copy is made,
  // and the first store goes on reading and writing.
  EXPECT_EQ(SqliteSettingsStore::Open(path), nullptr);
  EXPECT_TRUE(log.HasError({path}));
  EXPECT_TRUE(CorruptCopies(dir.path(), "settings.db").empty());
  EXPECT_EQ(first->GetInt("coin", 0), 7);
  EXPECT_TRUE(first->SetInt("coin", 8));
}

TEST(SqliteSettingsStore, OpenFailsCleanlyWhereNoStoreCanExist) {
  TempDir dir;
  {
    LogCapture log;
    // Open does not create missing parent directories.
    const std::string path = dir / "no/such/dir/settings.db";
    EXPECT_EQ(SqliteSettingsStore::Open(path), nullptr);
    EXPECT_TRUE(log.HasError({path}));
  }
  {
    // A directory in the way is left alone, not renamed.
    LogCapture log;
    const std::string path = dir / "a-directory";
    fs::create_directory(path);
    WriteFile(path + "/inside", "keep me");
    EXPECT_EQ(SqliteSettingsStore::Open(path), nullptr);
    EXPECT_TRUE(log.HasError({path}));
    EXPECT_EQ(ReadFile(path + "/inside"), "keep me");
    EXPECT_TRUE(CorruptCopies(dir.path(), "a-directory").empty());
  }
}

TEST(SqliteSettingsStore, AStoredValueThatDoesNotMatchItsTypeReadsAsTheDefault) {
  TempDir dir;
  const std::string path = dir / "settings.db";
  {
    auto store = SqliteSettingsStore::Open(path);
    store->SetInt("n", 1);
    store->SetInt("big", 1);
    store->SetString("s", "x");
  }
  // Changes only the value column, behind the store's back. 4294967296 is 2^32, which does not fit
  // a 32-bit int; cut down to one it would read as 0, not as the default 7.
  Exec(path,
       "UPDATE settings SET value = 'abc' WHERE key = 'n';"
       "UPDATE settings SET value = 4294967296 WHERE key = 'big';"
       "UPDATE settings SET value = 12 WHERE key = 's';");
  auto store = SqliteSettingsStore::Open(path);
  ASSERT_NE(store, nullptr);
  // Starts after Open, so the errors found below come from the reads.
  LogCapture log;
  EXPECT_EQ(store->GetInt("n", 7), 7);
  EXPECT_TRUE(log.HasError({path, "\"n\""}));
  EXPECT_EQ(store->GetInt("big", 7), 7);
  EXPECT_TRUE(log.HasError({"\"big\""}));
  EXPECT_EQ(store->GetString("s", "d"), "d");
  EXPECT_TRUE(log.HasError({"\"s\""}));
}

TEST(SqliteSettingsStore, UsesWriteAheadLogging) {
  TempDir dir;
  const std::string path = dir / "settings.db";
  auto store = SqliteSettingsStore::Open(path);
  ASSERT_NE(store, nullptr);
  store->SetInt("a", 1);
  // The WAL-mode marker: bytes 18 and 19 of the header are 2.
  const std::string header = ReadFile(path).substr(0, 20);
  // Guards the indexing below, since substr returns fewer bytes when the file is shorter.
  ASSERT_EQ(header.size(), 20u);
  EXPECT_EQ(header[18], 2);
  EXPECT_EQ(header[19], 2);
}

}  // namespace
