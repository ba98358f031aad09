#pragma once
// The settings store on disk: one SQLite file (WAL mode) with one row per key. Every write is durable once
// the call returns true, as far as a crash of the app goes. Main thread only.
//
// A store this process cannot write (its file, its -wal or its folder) is read into memory as it is and
// the session plays on that copy: nothing on disk is touched, setters return false, Status() says
// ReadOnly. Writes that fail on a writable store (a full disk) are held in memory, read back by the
// getters, and retried on later writes and by RetryIfDue(); Status() says WritesFailing until they go
// through. Held writes of a batch stay one transaction; inside a batch a setter's false means the write
// is held, and EndBatch says whether the batch was kept.
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/store/settings_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteSettingsStore final : public SettingsStore {
 public:
  /// Opens or creates the store at `path`. A file that is not a usable store is moved aside to
  /// path + ".corrupt-<YYYYmmdd-HHMMSS>" (with its -wal/-shm files, never deleted) and a fresh store is
  /// created in its place. A store that cannot be written is opened read-only (see above). nullptr
  /// (logged) when no store can be opened or read at `path`.
  static std::unique_ptr<SqliteSettingsStore> Open(const std::string& path);
  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  bool SetInt(std::string_view key, int value) override;
  bool SetFloat(std::string_view key, float value) override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  bool DeleteKey(std::string_view key) override;
  bool DeleteAll() override;
  bool BeginBatch() override;
  bool EndBatch() override;

  const SaveStatus& Status() const override { return status_; }

  const std::string& path() const { return path_; }
  bool readOnly() const { return readOnly_; }
  /// Writes held after a failure, if any, once the retry interval has passed since the last try.
  void RetryIfDue() {
    if (Holding()) RetryHeldIfDue();
  }
  /// Writes the held writes now (not inside a batch). True when nothing is held any more.
  bool RetryHeldWrites();
  /// The least time between two retries (1 s unless set).
  void SetRetryInterval(std::chrono::milliseconds interval) { retryInterval_ = interval; }
  /// Runs `sql` on the connection (tests: e.g. "PRAGMA max_page_count" stands in for a full disk).
  bool ExecForTesting(const char* sql);

  /// The statements kept prepared for the life of the store.
  struct Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
  };

 private:
  SqliteSettingsStore(std::string path, sqlite3* db, Statements statements, std::string readOnlyReason);

  using Value = std::variant<int, float, std::string>;  // index: the type column
  // Writes not on disk yet, per key (nullopt: deleted), after `clearAll` if set. Applied in one
  // transaction they leave the same rows as the writes one by one in order.
  struct Changes {
    bool clearAll = false;
    std::map<std::string, std::optional<Value>, std::less<>> keys;
    bool empty() const { return !clearAll && keys.empty(); }
    void Put(std::string_view key, std::optional<Value> value);
    void ClearAll();
    void Append(Changes&& later);
  };

  bool Holding() const { return heldBatch_ || !held_.empty(); }
  // The held change of `key`, nullptr when the file answers.
  const std::optional<Value>* HeldValue(std::string_view key) const;
  template <class Bind, class MakeValue>
  bool Put(std::string_view key, int type, Bind bindValue, MakeValue makeValue);
  template <class Record>
  bool Hold(Record record);
  template <class Record>
  bool WriteFailed(std::string_view what, int rc, Record record);
  bool Written();
  bool Flush();
  void RetryHeldIfDue();
  void SetState(SaveStatus::State state, std::string reason);

  // Steps the lookup of `key`: true with `get` on the key's row (the caller resets it), false when the
  // key is absent or the lookup failed (logged).
  bool Find(std::string_view key) const;
  // Binds key and type to `put`; the caller binds the value and calls FinishPut.
  bool StartPut(std::string_view key, int type);
  bool FinishPut(std::string_view key, int bindRc);
  void LogFailure(const char* action, std::string_view key, int rc) const;
  void LogBadValue(std::string_view key, const char* expected) const;

  std::string path_;
  sqlite3* db_;
  Statements statements_;
  int batchDepth_ = 0;
  Changes batch_;           // the open batch's writes, to hold them if its commit fails
  Changes held_;            // writes that failed, oldest first
  bool heldBatch_ = false;  // the open batch goes to held_ (its transaction could not start)
  bool readOnly_ = false;
  bool readOnlyWriteLogged_ = false;
  std::chrono::milliseconds retryInterval_{1000};
  std::chrono::steady_clock::time_point lastTry_{};
  SaveStatus status_;
};

}  // namespace engine
