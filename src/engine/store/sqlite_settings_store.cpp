#include "engine/store/sqlite_settings_store.h"

#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

// Value types in the `type` column.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

// WAL with synchronous=NORMAL: a commit is in the WAL file (the OS's page cache) before the call returns,
// so a crash of the app never loses it; only a power cut or OS crash can lose the last commits, and never
// corrupts the file. FULL would add an fsync to every write (milliseconds on phones) for that last case.
constexpr const char* kSetup =
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
    " WITHOUT ROWID;";

// Failures that say nothing about the file itself: the store is left where it is.
bool IsTransient(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

struct Connection {
  sqlite3* db = nullptr;
  SqliteSettingsStore::Statements statements;

  void Close() {
    for (sqlite3_stmt* s : {statements.get, statements.put, statements.has, statements.remove,
                            statements.removeAll, statements.begin, statements.commit}) {
      // finalize only repeats the last step's error, which was reported when it happened.
      sqlite3_finalize(s);
    }
    statements = {};
    if (db) {
      const int rc = sqlite3_close(db);
      if (rc != SQLITE_OK) {
        Log::Error(std::string("Settings store: closing failed: ") + sqlite3_errstr(rc));
      }
    }
    db = nullptr;
  }
};

struct OpenFailure {
  int rc;
  std::string reason;
};

std::string ErrorText(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  if (db) {
    const char* message = sqlite3_errmsg(db);
    if (message && text != message) text += std::string(": ") + message;
  }
  return text;
}

std::optional<OpenFailure> Prepare(sqlite3* db, const char* sql, sqlite3_stmt** out) {
  const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
  if (rc != SQLITE_OK) return OpenFailure{rc, ErrorText(db, rc) + " (" + sql + ")"};
  return std::nullopt;
}

// Runs a pragma and returns its first result row as text.
std::optional<OpenFailure> PragmaText(sqlite3* db, const char* sql, std::string* result) {
  sqlite3_stmt* statement = nullptr;
  if (auto failure = Prepare(db, sql, &statement)) return failure;
  const int rc = sqlite3_step(statement);
  std::optional<OpenFailure> failure;
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    *result = text ? reinterpret_cast<const char*>(text) : "";
  } else {
    failure = OpenFailure{rc, ErrorText(db, rc) + " (" + sql + ")"};
  }
  sqlite3_finalize(statement);
  return failure;
}

// Garbage must be recognised before SQLite opens the file: closing a connection may reset a -wal file
// next to it, and the -wal belongs to the corrupt copy.
std::optional<OpenFailure> CheckHeader(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;  // absent (created below) or unreadable (SQLite reports it)
  char header[16] = {};
  in.read(header, sizeof header);
  const std::streamsize got = in.gcount();
  if (got == 0) return std::nullopt;                   // an empty file is an empty database
  static constexpr char kMagic[] = "SQLite format 3";  // with its terminating NUL: 16 bytes
  if (got < static_cast<std::streamsize>(sizeof header) || std::memcmp(header, kMagic, sizeof header) != 0) {
    return OpenFailure{SQLITE_NOTADB, "not an SQLite database"};
  }
  return std::nullopt;
}

// Everything that only reads comes before the first write, so that a file found unusable is moved aside
// exactly as it was.
std::optional<OpenFailure> OpenConnection(const std::string& path, Connection* connection) {
  if (auto failure = CheckHeader(path)) return failure;
  const int openRc =
      sqlite3_open_v2(path.c_str(), &connection->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (openRc != SQLITE_OK) return OpenFailure{openRc, ErrorText(connection->db, openRc)};
  sqlite3* db = connection->db;
  sqlite3_extended_result_codes(db, 1);
  // Another process of the app may briefly hold the file while it exits.
  if (const int rc = sqlite3_busy_timeout(db, 2000); rc != SQLITE_OK)
    return OpenFailure{rc, ErrorText(db, rc)};

  // One process owns the store. Holding the lock for the whole session spares every read and write the
  // file-lock system calls (a get costs about a microsecond instead of four), keeps a second copy of the
  // app from writing at the same time, and, set before the first read, keeps the WAL index in memory
  // (no -shm file).
  std::string locking;
  if (auto failure = PragmaText(db, "PRAGMA locking_mode=EXCLUSIVE", &locking)) return failure;
  std::string check;
  if (auto failure = PragmaText(db, "PRAGMA quick_check", &check)) return failure;
  if (check != "ok") return OpenFailure{SQLITE_CORRUPT, "quick_check: " + check};
  std::string existing;
  if (auto failure = PragmaText(
          db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'settings'", &existing)) {
    return failure;
  }
  if (existing != "0") {
    // A table of that name that lacks our columns makes the file unusable; compiling a query tells.
    sqlite3_stmt* probe = nullptr;
    auto failure = Prepare(db, "SELECT key, type, value FROM settings", &probe);
    sqlite3_finalize(probe);
    if (failure) return failure;
  }

  std::string mode;
  if (auto failure = PragmaText(db, "PRAGMA journal_mode=WAL", &mode)) return failure;
  if (mode != "wal") {
    // Some file systems cannot share memory; the rollback journal keeps writes just as durable.
    Log::Warning("Settings store " + path + ": WAL is not available, using journal mode " + mode);
  }
  char* message = nullptr;
  const int setupRc = sqlite3_exec(db, kSetup, nullptr, nullptr, &message);
  if (setupRc != SQLITE_OK) {
    OpenFailure failure{setupRc, ErrorText(db, setupRc) + (message ? std::string(" (") + message + ")" : "")};
    sqlite3_free(message);
    return failure;
  }

  auto& s = connection->statements;
  if (auto f = Prepare(db, "SELECT type, value FROM settings WHERE key = ?1", &s.get)) return f;
  if (auto f =
          Prepare(db, "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)", &s.put)) {
    return f;
  }
  if (auto f = Prepare(db, "SELECT 1 FROM settings WHERE key = ?1", &s.has)) return f;
  if (auto f = Prepare(db, "DELETE FROM settings WHERE key = ?1", &s.remove)) return f;
  if (auto f = Prepare(db, "DELETE FROM settings", &s.removeAll)) return f;
  if (auto f = Prepare(db, "BEGIN IMMEDIATE", &s.begin)) return f;
  if (auto f = Prepare(db, "COMMIT", &s.commit)) return f;
  return std::nullopt;
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
  return text;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// Renames the store and its -wal/-shm companions to a name no earlier corrupt copy uses. Returns the new
// name of the store, or nullopt (logged) when a file could not be moved.
std::optional<std::string> MoveAside(const std::string& path) {
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(path, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
      !std::filesystem::is_symlink(status)) {
    Log::Error("Settings store: " + path + " is not a file; leaving it alone");
    return std::nullopt;
  }
  const std::string base = path + ".corrupt-" + Timestamp();
  std::string target = base;
  for (int n = 2; Exists(target) || Exists(target + "-wal") || Exists(target + "-shm"); ++n) {
    target = base + "-" + std::to_string(n);
  }
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::string from = path + suffix;
    if (!Exists(from)) continue;
    const std::string to = target + suffix;
    if (std::rename(from.c_str(), to.c_str()) != 0) {
      Log::Error("Settings store: cannot move " + from + " to " + to + ": " + std::strerror(errno));
      return std::nullopt;
    }
  }
  return target;
}

// Resets a statement when leaving scope. Its return code repeats the step's, which the caller checked.
struct ResetOnExit {
  sqlite3_stmt* statement;
  ~ResetOnExit() { sqlite3_reset(statement); }
};

int BindKey(sqlite3_stmt* statement, std::string_view key) {
  return sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

}  // namespace

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const std::string& path) {
  Connection connection;
  auto failure = OpenConnection(path, &connection);
  if (failure) {
    connection.Close();
    if (IsTransient(failure->rc)) {
      Log::Error("Settings store " + path + " cannot be opened now (" + failure->reason + "); left as it is");
      return nullptr;
    }
    const std::optional<std::string> aside = MoveAside(path);
    if (!aside) {
      Log::Error("Settings store " + path + " is unusable (" + failure->reason +
                 ") and could not be moved aside");
      return nullptr;
    }
    Log::Error("Settings store " + path + " is unusable (" + failure->reason + "); moved it to " + *aside +
               " and started a fresh store at " + path);
    failure = OpenConnection(path, &connection);
    if (failure) {
      connection.Close();
      Log::Error("Settings store " + path + ": a fresh store cannot be created either (" + failure->reason +
                 ")");
      return nullptr;
    }
  }
  return std::unique_ptr<SqliteSettingsStore>(
      new SqliteSettingsStore(path, connection.db, connection.statements));
}

SqliteSettingsStore::SqliteSettingsStore(std::string path, sqlite3* db, Statements statements)
    : path_(std::move(path)), db_(db), statements_(statements) {}

SqliteSettingsStore::~SqliteSettingsStore() {
  Connection connection{db_, statements_};
  connection.Close();
}

void SqliteSettingsStore::LogFailure(const char* action, std::string_view key, int rc) const {
  Log::Error("Settings store " + path_ + ": cannot " + action + " key \"" + std::string(key) +
             "\": " + ErrorText(db_, rc));
}

void SqliteSettingsStore::LogBadValue(std::string_view key, const char* expected) const {
  Log::Error("Settings store " + path_ + ": key \"" + std::string(key) + "\" does not hold a valid " +
             expected + "; using the default");
}

bool SqliteSettingsStore::Find(std::string_view key) const {
  sqlite3_stmt* get = statements_.get;
  if (const int rc = BindKey(get, key); rc != SQLITE_OK) {
    LogFailure("read", key, rc);
    return false;
  }
  const int rc = sqlite3_step(get);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) LogFailure("read", key, rc);
  return false;
}

int SqliteSettingsStore::GetInt(std::string_view key, int defaultValue) const {
  ResetOnExit reset{statements_.get};
  if (!Find(key) || sqlite3_column_int(statements_.get, 0) != kTypeInt) return defaultValue;
  const sqlite3_int64 value = sqlite3_column_int64(statements_.get, 1);
  if (sqlite3_column_type(statements_.get, 1) != SQLITE_INTEGER || value < std::numeric_limits<int>::min() ||
      value > std::numeric_limits<int>::max()) {
    LogBadValue(key, "int");
    return defaultValue;
  }
  return static_cast<int>(value);
}

float SqliteSettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  ResetOnExit reset{statements_.get};
  if (!Find(key) || sqlite3_column_int(statements_.get, 0) != kTypeFloat) return defaultValue;
  switch (sqlite3_column_type(statements_.get, 1)) {
    case SQLITE_FLOAT:
      return static_cast<float>(sqlite3_column_double(statements_.get, 1));
    // SQLite stores NaN as NULL.
    case SQLITE_NULL:
      return std::numeric_limits<float>::quiet_NaN();
    default:
      LogBadValue(key, "float");
      return defaultValue;
  }
}

std::string SqliteSettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  ResetOnExit reset{statements_.get};
  if (!Find(key) || sqlite3_column_int(statements_.get, 0) != kTypeString) return std::string(defaultValue);
  if (sqlite3_column_type(statements_.get, 1) != SQLITE_TEXT) {
    LogBadValue(key, "string");
    return std::string(defaultValue);
  }
  const unsigned char* text = sqlite3_column_text(statements_.get, 1);
  const int size = sqlite3_column_bytes(statements_.get, 1);
  if (!text) {
    LogFailure("read", key, sqlite3_errcode(db_));
    return std::string(defaultValue);
  }
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

bool SqliteSettingsStore::StartPut(std::string_view key, int type) {
  int rc = BindKey(statements_.put, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(statements_.put, 2, type);
  if (rc != SQLITE_OK) {
    LogFailure("write", key, rc);
    return false;
  }
  return true;
}

bool SqliteSettingsStore::FinishPut(std::string_view key, int bindRc) {
  if (bindRc != SQLITE_OK) {
    LogFailure("write", key, bindRc);
    return false;
  }
  const int rc = sqlite3_step(statements_.put);
  if (rc != SQLITE_DONE) {
    LogFailure("write", key, rc);
    return false;
  }
  return true;
}

bool SqliteSettingsStore::SetInt(std::string_view key, int value) {
  ResetOnExit reset{statements_.put};
  return StartPut(key, kTypeInt) && FinishPut(key, sqlite3_bind_int(statements_.put, 3, value));
}

bool SqliteSettingsStore::SetFloat(std::string_view key, float value) {
  ResetOnExit reset{statements_.put};
  return StartPut(key, kTypeFloat) && FinishPut(key, sqlite3_bind_double(statements_.put, 3, value));
}

bool SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
  ResetOnExit reset{statements_.put};
  return StartPut(key, kTypeString) &&
         FinishPut(key, sqlite3_bind_text64(statements_.put, 3, value.data(), value.size(), SQLITE_STATIC,
                                            SQLITE_UTF8));
}

bool SqliteSettingsStore::HasKey(std::string_view key) const {
  sqlite3_stmt* has = statements_.has;
  ResetOnExit reset{has};
  if (const int rc = BindKey(has, key); rc != SQLITE_OK) {
    LogFailure("look up", key, rc);
    return false;
  }
  const int rc = sqlite3_step(has);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure("look up", key, rc);
  return rc == SQLITE_ROW;
}

bool SqliteSettingsStore::DeleteKey(std::string_view key) {
  sqlite3_stmt* remove = statements_.remove;
  ResetOnExit reset{remove};
  int rc = BindKey(remove, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(remove);
  if (rc != SQLITE_DONE) {
    LogFailure("delete", key, rc);
    return false;
  }
  return true;
}

bool SqliteSettingsStore::DeleteAll() {
  ResetOnExit reset{statements_.removeAll};
  const int rc = sqlite3_step(statements_.removeAll);
  if (rc != SQLITE_DONE) {
    Log::Error("Settings store " + path_ + ": cannot delete all keys: " + ErrorText(db_, rc));
    return false;
  }
  return true;
}

bool SqliteSettingsStore::BeginBatch() {
  if (batchDepth_++ > 0) return true;
  ResetOnExit reset{statements_.begin};
  const int rc = sqlite3_step(statements_.begin);
  if (rc != SQLITE_DONE) {
    // The writes then go one by one, each durable on its own.
    Log::Error("Settings store " + path_ + ": cannot start a batch of writes: " + ErrorText(db_, rc));
    return false;
  }
  return true;
}

bool SqliteSettingsStore::EndBatch() {
  if (batchDepth_ == 0) {
    Log::Error("Settings store " + path_ + ": EndBatch without BeginBatch");
    return false;
  }
  if (--batchDepth_ > 0) return true;
  if (sqlite3_get_autocommit(db_)) return true;  // the batch never started (logged) or was rolled back
  ResetOnExit reset{statements_.commit};
  const int rc = sqlite3_step(statements_.commit);
  if (rc != SQLITE_DONE) {
    Log::Error("Settings store " + path_ + ": cannot commit a batch of writes: " + ErrorText(db_, rc));
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  return true;
}

}  // namespace engine
