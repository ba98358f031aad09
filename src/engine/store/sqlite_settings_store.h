#pragma once
// The settings store on disk: one SQLite file (WAL mode) with one row per key. Every write is durable once
// the call returns, as far as a crash of the app goes. Main thread only.
#include <memory>
#include <string>

#include "engine/store/settings_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteSettingsStore final : public SettingsStore {
 public:
  /// Opens or creates the store at `path`. A file that is not a usable store is moved aside to
  /// path + ".corrupt-<YYYYmmdd-HHMMSS>" (with its -wal/-shm files, never deleted) and a fresh store is
  /// created in its place. nullptr (logged) when no store can be opened at `path`.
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

  const std::string& path() const { return path_; }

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
  SqliteSettingsStore(std::string path, sqlite3* db, Statements statements);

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
};

}  // namespace engine
