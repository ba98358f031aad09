// The store when it cannot be written (read-only files or folder, a -wal of another user) and when
// writes fail (a full disk).
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "engine/store/log_capture.h"
#include "engine/store/sqlite_settings_store.h"
#include "engine/store/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::SaveStatus;
using engine::SqliteSettingsStore;
using testing_support::LogCapture;
using testing_support::TempDir;

constexpr uid_t kNobody = 65534;
bool AsRoot() { return geteuid() == 0; }

// Runs `body` in a child process as a user who does not own the files the test protected: "nobody"
// when the tests run as root (as in CI), else this user, the protection then being file modes. Returns
// what `body` returned, or how the child ended.
std::string InOtherUsersProcess(const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  const pid_t child = fork();
  if (child < 0) return "fork failed";
  if (child == 0) {
    close(fds[0]);
    if (AsRoot() && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
    const std::string out = body();
    std::size_t done = 0;
    while (done < out.size()) {
      const ssize_t n = write(fds[1], out.data() + done, out.size() - done);
      if (n <= 0) _exit(4);
      done += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
    out.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "child ended with status " + std::to_string(status) + " after: " + out;
  }
  return out;
}

// Out of the other user's reach for writing: owned by root (tests as root) or without write modes.
void Protect(const std::string& path) {
  const bool dir = fs::is_directory(path);
  if (AsRoot()) {
    ASSERT_EQ(chown(path.c_str(), 0, 0), 0) << path;
    ASSERT_EQ(chmod(path.c_str(), dir ? 0755 : 0644), 0) << path;
  } else {
    ASSERT_EQ(chmod(path.c_str(), dir ? 0555 : 0444), 0) << path;
  }
}

// Writable by the other user.
void Give(const std::string& path) {
  if (AsRoot()) {
    ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0) << path;
  }
}

// Every file under `dir` with its owner, mode, size and a hash of its bytes.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    struct stat st {};
    stat(entry.path().c_str(), &st);
    std::string text = std::to_string(st.st_uid) + ":" + std::to_string(st.st_mode) + ":";
    if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      const std::string content = bytes.str();
      text += std::to_string(content.size()) + ":" + std::to_string(std::hash<std::string>{}(content));
    }
    files[entry.path().string()] = text;
  }
  return files;
}

// Writes the player's progress; with `crashAfterMore`, a second session adds rows and is killed before
// any checkpoint, so that they exist only in the -wal.
void WriteProgress(const std::string& path, bool crashAfterMore) {
  {
    auto store = SqliteSettingsStore::Open(path);
    ASSERT_NE(store, nullptr);
    store->SetString("user_name", "Ana");
    store->SetInt("coin", 120);
    store->SetInt("stage_unlocked_count", 7);
  }
  if (!crashAfterMore) return;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = SqliteSettingsStore::Open(path);
    if (!store || !store->SetInt("coin", 345) || !store->SetString("using_skin", "fox")) _exit(1);
    raise(SIGKILL);
    _exit(2);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_TRUE(fs::exists(path + "-wal"));
}

struct LockCase {
  const char* name;
  bool store;  // a store is there (else the folder is empty)
  bool wal;    // with rows only in its -wal
  std::function<void(const std::string& dir, const std::string& path)> lock;
};
void PrintTo(const LockCase& c, std::ostream* out) { *out << c.name; }

class SqliteSettingsStoreCannotWrite : public ::testing::TestWithParam<LockCase> {};

TEST_P(SqliteSettingsStoreCannotWrite, ReadsTheProgressAsItIsTouchesNothingAndSaysSo) {
  const LockCase& c = GetParam();
  TempDir temp;
  ASSERT_EQ(chmod(temp.path().c_str(), 0755), 0);
  const std::string dir = temp / "data";
  fs::create_directory(dir);
  // Without root, the protected folder must be writable again for the temp dir to go.
  struct Unprotect {
    std::string dir;
    ~Unprotect() { chmod(dir.c_str(), 0755); }
  } unprotect{dir};
  const std::string path = dir + "/settings.db";
  if (c.store) WriteProgress(path, c.wal);
  if (HasFatalFailure()) return;
  c.lock(dir, path);
  if (HasFatalFailure()) return;
  const auto before = Snapshot(temp.path());

  const std::string seen = InOtherUsersProcess([&] {
    LogCapture log;
    auto store = SqliteSettingsStore::Open(path);
    if (!store) return std::string("no store");
    std::ostringstream out;
    out << "name=" << store->GetString("user_name", "-") << " coin=" << store->GetInt("coin", -1)
        << " unlocked=" << store->GetInt("stage_unlocked_count", -1)
        << " skin=" << store->GetString("using_skin", "-");
    // The session plays on: writes change its copy and are reported as not kept.
    out << " | set=" << store->SetInt("coin", 999) << "," << store->SetString("user_name", "Bo") << ","
        << store->DeleteKey("stage_unlocked_count");
    store->BeginBatch();
    store->SetInt("in_batch", 1);
    out << "," << store->EndBatch();
    out << " now=" << store->GetString("user_name", "-") << "," << store->GetInt("coin", -1) << ","
        << store->HasKey("stage_unlocked_count") << "," << store->GetInt("in_batch", -1);
    const SaveStatus& status = store->Status();
    out << " | readOnly=" << (status.state == SaveStatus::State::ReadOnly) << " folder=" << status.folder
        << " reasonNamesIt=" << (status.reason.find(dir) != std::string::npos);
    out << " | openLines=" << log.Count(LogLevel::Warning, {path, "cannot be written", "not be saved"})
        << " writeLines=" << log.Count(LogLevel::Warning, {path, "this session only"})
        << " errors=" << log.Count(LogLevel::Error, {});
    return out.str();
  });

  std::ostringstream expected;
  if (c.store) {
    expected << "name=Ana coin=" << (c.wal ? 345 : 120) << " unlocked=7 skin=" << (c.wal ? "fox" : "-");
  } else {
    expected << "name=- coin=-1 unlocked=-1 skin=-";
  }
  expected << " | set=0,0,0,0 now=Bo,999,0,1 | readOnly=1 folder=" << dir
           << " reasonNamesIt=1 | openLines=1 writeLines=1 errors=0";
  EXPECT_EQ(seen, expected.str());
  EXPECT_EQ(Snapshot(temp.path()), before) << "files were changed, moved or added";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqliteSettingsStoreCannotWrite,
    ::testing::Values(LockCase{"FileNotWritable", true, false,
                               [](const std::string& dir, const std::string& path) {
                                 Give(dir);
                                 Protect(path);
                               }},
                      LockCase{"FolderNotWritable", true, false,
                               [](const std::string& dir, const std::string& path) {
                                 Protect(dir);
                                 Give(path);
                               }},
                      LockCase{"WalOfAnotherUser", true, true,
                               [](const std::string& dir, const std::string& path) {
                                 Give(dir);
                                 Give(path);
                                 Protect(path + "-wal");
                               }},
                      LockCase{"NothingWritableRowsOnlyInTheWal", true, true,
                               [](const std::string& dir, const std::string& path) {
                                 Protect(path);
                                 Protect(path + "-wal");
                                 Protect(dir);
                               }},
                      LockCase{"NoStoreInAFolderNotWritable", false, false,
                               [](const std::string& dir, const std::string&) { Protect(dir); }}),
    [](const ::testing::TestParamInfo<LockCase>& param) { return std::string(param.param.name); });

TEST(SqliteSettingsStore, AnEmptyFileIsLoggedAsANewEmptyStore) {
  TempDir dir;
  const std::string path = dir / "settings.db";
  { std::ofstream touch(path); }
  LogCapture log;
  auto store = SqliteSettingsStore::Open(path);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Warning, {path, "empty"}));
  EXPECT_FALSE(log.HasError({}));
  EXPECT_TRUE(store->SetInt("coin", 3));
  EXPECT_EQ(store->Status().state, SaveStatus::State::Saving);
  EXPECT_EQ(store->Status().changes, 0u);
}

// A full disk: `PRAGMA max_page_count` caps the file at its current size, so a write that needs a new
// page fails with SQLITE_FULL, as it would with no space left.
class FullDisk {
 public:
  explicit FullDisk(SqliteSettingsStore& store) : store_(store) {}
  void Fill() { ASSERT_TRUE(store_.ExecForTesting("PRAGMA max_page_count = 1")); }
  void Free() { ASSERT_TRUE(store_.ExecForTesting("PRAGMA max_page_count = 1073741823")); }

 private:
  SqliteSettingsStore& store_;
};

const std::string kBig(20000, 'x');  // needs new pages

TEST(SqliteSettingsStoreFullDisk, FailedWritesAreHeldReadBackAndSavedWhenSpaceReturns) {
  TempDir dir;
  const std::string path = dir / "settings.db";
  {
    auto store = SqliteSettingsStore::Open(path);
    ASSERT_NE(store, nullptr);
    store->SetRetryInterval(std::chrono::milliseconds(0));
    FullDisk disk(*store);
    ASSERT_TRUE(store->SetString("user_name", "Ana"));
    ASSERT_TRUE(store->SetInt("coin", 1));
    ASSERT_TRUE(store->SetInt("gone", 1));
    disk.Fill();

    LogCapture log;
    EXPECT_FALSE(store->SetString("big", kBig));
    EXPECT_EQ(store->Status().state, SaveStatus::State::WritesFailing);
    EXPECT_EQ(store->Status().changes, 1u);
    EXPECT_EQ(store->Status().folder, dir.path());
    // Later writes join the held ones (each retry fails while the big one cannot go), in order.
    EXPECT_FALSE(store->SetInt("coin", 2));
    EXPECT_FALSE(store->DeleteKey("user_name"));
    EXPECT_FALSE(store->SetString("user_name", "Bo"));
    EXPECT_FALSE(store->DeleteKey("gone"));
    EXPECT_FALSE(store->SetFloat("fov", 0.5f));
    EXPECT_EQ(store->GetString("big", ""), kBig);
    EXPECT_EQ(store->GetInt("coin", 0), 2);
    EXPECT_EQ(store->GetString("user_name", ""), "Bo");
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->GetInt("fov", -1), -1) << "a held float read as an int";
    EXPECT_EQ(store->GetFloat("fov", 0), 0.5f);
    EXPECT_EQ(log.Count(LogLevel::Error, {path, "cannot save"}), 1) << "logged once, not per write";
    EXPECT_FALSE(store->RetryHeldWrites());

    disk.Free();
    EXPECT_TRUE(store->SetInt("coin", 3)) << "the next write takes the held ones with it";
    EXPECT_EQ(store->Status().state, SaveStatus::State::Saving);
    EXPECT_EQ(store->Status().changes, 2u);
    EXPECT_TRUE(log.Has(LogLevel::Info, {path, "saving works again"}));
    EXPECT_TRUE(store->SetInt("after", 1));
  }
  auto store = SqliteSettingsStore::Open(path);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetString("big", ""), kBig);
  EXPECT_EQ(store->GetInt("coin", 0), 3);
  EXPECT_EQ(store->GetString("user_name", ""), "Bo");
  EXPECT_FALSE(store->HasKey("gone"));
  EXPECT_EQ(store->GetFloat("fov", 0), 0.5f);
  EXPECT_EQ(store->GetInt("after", 0), 1);
}

// Writes reported as not kept are not there after the session, and nothing before them is lost.
TEST(SqliteSettingsStoreFullDisk, WhatWasNotSavedIsNotThereAndWhatWasIsKept) {
  TempDir dir;
  const std::string path = dir / "settings.db";
  {
    auto store = SqliteSettingsStore::Open(path);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("coin", 1));
    FullDisk(*store).Fill();
    EXPECT_FALSE(store->SetString("big", kBig));
    EXPECT_FALSE(store->DeleteAll());
    EXPECT_FALSE(store->HasKey("coin"));
    EXPECT_FALSE(store->SetInt("coin", 9));
    EXPECT_EQ(store->GetInt("coin", 0), 9);
    EXPECT_FALSE(store->SetString("big", kBig));  // the delete dropped the first one
    LogCapture log;
    store.reset();  // the last try fails too
    EXPECT_TRUE(log.HasError({path, "could not be saved"}));
  }
  auto store = SqliteSettingsStore::Open(path);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("coin", 0), 1);
  EXPECT_FALSE(store->HasKey("big"));
}

TEST(SqliteSettingsStoreFullDisk, AFailedBatchIsHeldWholeAndSavedInOneGo) {
  TempDir dir;
  const std::string path = dir / "settings.db";
  {
    auto store = SqliteSettingsStore::Open(path);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("before", 1));
    FullDisk disk(*store);
    disk.Fill();
    store->BeginBatch();
    EXPECT_TRUE(store->SetInt("a", 1));  // fits: still in the transaction
    store->SetString("big", kBig);       // does not: the batch so far is held
    store->SetInt("c", 3);
    store->DeleteKey("before");
    EXPECT_FALSE(store->EndBatch());
    EXPECT_EQ(store->GetInt("a", 0), 1);
    EXPECT_EQ(store->GetString("big", ""), kBig);
    EXPECT_EQ(store->GetInt("c", 0), 3);
    EXPECT_FALSE(store->HasKey("before"));

    // While writes are held, a new batch joins them and goes at its end.
    disk.Free();
    store->BeginBatch();
    EXPECT_FALSE(store->SetInt("d", 4));
    EXPECT_TRUE(store->EndBatch());
    EXPECT_EQ(store->Status().state, SaveStatus::State::Saving);
  }
  auto store = SqliteSettingsStore::Open(path);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("a", 0), 1);
  EXPECT_EQ(store->GetString("big", ""), kBig);
  EXPECT_EQ(store->GetInt("c", 0), 3);
  EXPECT_EQ(store->GetInt("d", 0), 4);
  EXPECT_FALSE(store->HasKey("before"));
}

TEST(SqliteSettingsStoreFullDisk, RetriesWaitForTheirIntervalUnlessAsked) {
  TempDir dir;
  auto store = SqliteSettingsStore::Open(dir / "settings.db");
  ASSERT_NE(store, nullptr);
  store->SetRetryInterval(std::chrono::hours(1));
  FullDisk disk(*store);
  disk.Fill();
  EXPECT_FALSE(store->SetString("big", kBig));
  disk.Free();
  EXPECT_FALSE(store->SetInt("coin", 1)) << "retried before its time";
  store->RetryIfDue();
  EXPECT_EQ(store->Status().state, SaveStatus::State::WritesFailing);
  store->SetRetryInterval(std::chrono::milliseconds(0));
  store->RetryIfDue();
  EXPECT_EQ(store->Status().state, SaveStatus::State::Saving);
  EXPECT_EQ(store->GetInt("coin", 0), 1);
}

}  // namespace
