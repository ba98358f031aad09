#include "engine/store/sqlite_settings_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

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
  // The content is bad (as opposed to the file being out of reach): moving it aside is the cure.
  bool damaged = (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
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
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    return OpenFailure{SQLITE_CANTOPEN, "not a file"};
  }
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

// Creates the table if needed and prepares the statements kept for the life of the store.
std::optional<OpenFailure> PrepareStore(sqlite3* db, SqliteSettingsStore::Statements* statements) {
  char* message = nullptr;
  const int setupRc = sqlite3_exec(db, kSetup, nullptr, nullptr, &message);
  if (setupRc != SQLITE_OK) {
    OpenFailure failure{setupRc, ErrorText(db, setupRc) + (message ? std::string(" (") + message + ")" : "")};
    sqlite3_free(message);
    return failure;
  }

  auto& s = *statements;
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
    if (failure) {
      failure->damaged = true;
      return failure;
    }
  }

  std::string mode;
  if (auto failure = PragmaText(db, "PRAGMA journal_mode=WAL", &mode)) return failure;
  if (mode != "wal") {
    // Some file systems cannot share memory; the rollback journal keeps writes just as durable.
    Log::Warning("Settings store " + path + ": WAL is not available, using journal mode " + mode);
  }
  return PrepareStore(db, &connection->statements);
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

std::string FolderOf(const std::string& path) {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::absolute(path, ec).parent_path();
  if (ec) folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? std::string(".") : folder.string();
}

// Why this process cannot write the store at `path` (its folder, where the -wal is created and removed;
// the file; a -wal left by a crash), or empty when it can. A missing folder is SQLite's to report.
std::string WhyNotWritable(const std::string& path) {
  const std::string folder = FolderOf(path);
  if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0 && errno != ENOENT) {
    return "cannot write in the folder " + folder + ": " + std::strerror(errno);
  }
  for (const char* suffix : {"", "-wal"}) {
    const std::string file = path + suffix;
    if (faccessat(AT_FDCWD, file.c_str(), R_OK | W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
      return "cannot write " + file + ": " + std::strerror(errno);
    }
  }
  return {};
}

// Removes a directory with everything in it when leaving scope.
struct RemoveOnExit {
  std::string dir;
  ~RemoveOnExit() {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
};

// Reads the store at `path` into an in-memory database without writing anything next to it. SQLite
// cannot read a WAL database in exclusive mode without write access (and without exclusive mode it
// needs a -shm file it may not create), so the store and its -wal are copied to a private temporary
// folder first; opening the copy replays the committed rows of the -wal as a normal open would.
std::optional<OpenFailure> OpenSessionCopy(const std::string& path, Connection* connection) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    return OpenFailure{SQLITE_CANTOPEN, "not a file"};
  }
  const bool present = std::filesystem::exists(status);
  if (!present && !std::filesystem::is_directory(FolderOf(path), ec)) {
    return OpenFailure{SQLITE_CANTOPEN, "no folder " + FolderOf(path)};
  }

  Connection copy;
  RemoveOnExit temporary;
  if (present) {
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "vaultline-store-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) {
      return OpenFailure{SQLITE_CANTOPEN,
                         "no temporary folder to read it in: " + (ec ? ec.message() : std::strerror(errno))};
    }
    temporary.dir = pattern;
    const std::string copyPath = pattern + "/settings.db";
    for (const char* suffix : {"", "-wal"}) {
      const std::string from = path + suffix;
      if (*suffix && !Exists(from)) continue;
      std::filesystem::copy_file(from, copyPath + suffix, ec);
      if (ec) return OpenFailure{SQLITE_CANTOPEN, "cannot read " + from + ": " + ec.message()};
      // The copy keeps the original's modes; read-only, it would fail as the original does.
      std::filesystem::permissions(
          copyPath + suffix, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
      if (ec) return OpenFailure{SQLITE_CANTOPEN, "cannot use a copy of " + from + ": " + ec.message()};
    }
    auto failure = OpenConnection(copyPath, &copy);
    if (failure) {
      copy.Close();
      return failure;
    }
  }

  const int openRc = sqlite3_open_v2(":memory:", &connection->db, SQLITE_OPEN_READWRITE, nullptr);
  if (openRc != SQLITE_OK) return OpenFailure{openRc, ErrorText(connection->db, openRc)};
  sqlite3_extended_result_codes(connection->db, 1);
  if (copy.db) {
    sqlite3_backup* backup = sqlite3_backup_init(connection->db, "main", copy.db, "main");
    if (!backup) {
      copy.Close();
      return OpenFailure{sqlite3_errcode(connection->db),
                         ErrorText(connection->db, sqlite3_errcode(connection->db))};
    }
    const int stepRc = sqlite3_backup_step(backup, -1);
    const int rc = sqlite3_backup_finish(backup);
    copy.Close();
    if (stepRc != SQLITE_DONE) return OpenFailure{stepRc, ErrorText(connection->db, stepRc)};
    if (rc != SQLITE_OK) return OpenFailure{rc, ErrorText(connection->db, rc)};
  }
  return PrepareStore(connection->db, &connection->statements);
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
  std::error_code ec;
  const bool emptyFile =
      std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0;
  auto make = [&](Connection& connection, std::string readOnlyReason) {
    if (emptyFile) Log::Warning("Settings store " + path + " is an empty file: starting a new, empty store");
    return std::unique_ptr<SqliteSettingsStore>(
        new SqliteSettingsStore(path, connection.db, connection.statements, std::move(readOnlyReason)));
  };

  Connection connection;
  std::optional<OpenFailure> failure;
  std::string cannotWrite = WhyNotWritable(path);
  if (cannotWrite.empty()) {
    failure = OpenConnection(path, &connection);
    if (!failure) return make(connection, {});
    connection.Close();
    if (IsTransient(failure->rc)) {
      Log::Error("Settings store " + path + " cannot be opened now (" + failure->reason + "); left as it is");
      return nullptr;
    }
    // An I/O or access error says nothing about the content: read what is there, touching nothing.
    if (!failure->damaged) cannotWrite = failure->reason;
  }
  if (!cannotWrite.empty()) {
    failure = OpenSessionCopy(path, &connection);
    if (!failure) {
      Log::Warning("Settings store " + path + " cannot be written (" + cannotWrite +
                   "): read it as it is; changes in this session will not be saved");
      return make(connection, cannotWrite);
    }
    connection.Close();
    if (!failure->damaged) {
      Log::Error("Settings store " + path + " cannot be read (" + failure->reason + "); left as it is");
      return nullptr;
    }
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
  return make(connection, {});
}

SqliteSettingsStore::SqliteSettingsStore(std::string path, sqlite3* db, Statements statements,
                                         std::string readOnlyReason)
    : path_(std::move(path)), db_(db), statements_(statements), readOnly_(!readOnlyReason.empty()) {
  status_.folder = FolderOf(path_);
  if (readOnly_) SetState(SaveStatus::State::ReadOnly, std::move(readOnlyReason));
}

SqliteSettingsStore::~SqliteSettingsStore() {
  if (batchDepth_ > 0) {
    // An unfinished batch is dropped whole, as a crash inside it would drop it.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    batchDepth_ = 0;
    heldBatch_ = false;
  }
  if (!held_.empty() && !Flush()) {
    Log::Error("Settings store " + path_ + ": " + std::to_string(held_.keys.size()) +
               " changed keys could not be saved before closing");
  }
  Connection connection{db_, statements_};
  connection.Close();
}

void SqliteSettingsStore::Changes::Put(std::string_view key, std::optional<Value> value) {
  const auto it = keys.find(key);
  if (it == keys.end()) {
    keys.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

void SqliteSettingsStore::Changes::ClearAll() {
  clearAll = true;
  keys.clear();
}

void SqliteSettingsStore::Changes::Append(Changes&& later) {
  if (later.clearAll) {
    *this = std::move(later);
    return;
  }
  for (auto& [key, value] : later.keys) Put(key, std::move(value));
  later = {};
}

void SqliteSettingsStore::SetState(SaveStatus::State state, std::string reason) {
  status_.state = state;
  status_.reason = std::move(reason);
  ++status_.changes;
}

bool SqliteSettingsStore::ExecForTesting(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void SqliteSettingsStore::LogFailure(const char* action, std::string_view key, int rc) const {
  Log::Error("Settings store " + path_ + ": cannot " + action + " key \"" + std::string(key) +
             "\": " + ErrorText(db_, rc));
}

void SqliteSettingsStore::LogBadValue(std::string_view key, const char* expected) const {
  Log::Error("Settings store " + path_ + ": key \"" + std::string(key) + "\" does not hold a valid " +
             expected + "; using the default");
}

const std::optional<SqliteSettingsStore::Value>* SqliteSettingsStore::HeldValue(std::string_view key) const {
  static const std::optional<Value> deleted;
  const auto it = held_.keys.find(key);
  if (it != held_.keys.end()) return &it->second;
  return held_.clearAll ? &deleted : nullptr;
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
  if (!held_.empty()) [[unlikely]] {
    if (const auto* held = HeldValue(key)) {
      const int* v = *held ? std::get_if<int>(&**held) : nullptr;
      return v ? *v : defaultValue;
    }
  }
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
  if (!held_.empty()) [[unlikely]] {
    if (const auto* held = HeldValue(key)) {
      const float* v = *held ? std::get_if<float>(&**held) : nullptr;
      return v ? *v : defaultValue;
    }
  }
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
  if (!held_.empty()) [[unlikely]] {
    if (const auto* held = HeldValue(key)) {
      const std::string* v = *held ? std::get_if<std::string>(&**held) : nullptr;
      return v ? *v : std::string(defaultValue);
    }
  }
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

bool SqliteSettingsStore::HasKey(std::string_view key) const {
  if (!held_.empty()) [[unlikely]] {
    if (const auto* held = HeldValue(key)) return held->has_value();
  }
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

// After a write went into the connection: kept, unless the session plays on a copy.
bool SqliteSettingsStore::Written() {
  if (!readOnly_) [[likely]]
    return true;
  if (!readOnlyWriteLogged_) {
    readOnlyWriteLogged_ = true;
    Log::Warning("Settings store " + path_ + " is read-only (" + status_.reason +
                 "): changes are kept for this session only");
  }
  return false;
}

// While writes are held, every new one joins them (so that an older held value never overwrites it),
// and a retry may take them all.
template <class Record>
bool SqliteSettingsStore::Hold(Record record) {
  record(held_);
  if (batchDepth_ > 0) return false;  // the batch goes whole, at its end
  if (std::chrono::steady_clock::now() - lastTry_ < retryInterval_) return false;
  return Flush();
}

template <class Record>
bool SqliteSettingsStore::WriteFailed(std::string_view what, int rc, Record record) {
  if (readOnly_) {
    Log::Error("Settings store " + path_ + ": cannot write " + std::string(what) + ": " + ErrorText(db_, rc));
    return false;
  }
  const std::string reason = ErrorText(db_, rc);
  if (batchDepth_ > 0) {
    // What the batch wrote so far may be gone with its transaction: hold all of it.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    held_.Append(std::move(batch_));
    batch_ = {};
  } else if (!sqlite3_get_autocommit(db_)) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  record(held_);
  lastTry_ = std::chrono::steady_clock::now();
  if (status_.state != SaveStatus::State::WritesFailing) {
    SetState(SaveStatus::State::WritesFailing, reason);
    Log::Error("Settings store " + path_ + ": cannot save (writing " + std::string(what) + ": " + reason +
               "); changes are kept in memory and saved once writing works again");
  }
  return false;
}

template <class Bind, class MakeValue>
bool SqliteSettingsStore::Put(std::string_view key, int type, Bind bindValue, MakeValue makeValue) {
  if (Holding()) [[unlikely]]
    return Hold([&](Changes& c) { c.Put(key, makeValue()); });
  sqlite3_stmt* put = statements_.put;
  ResetOnExit reset{put};
  int rc = BindKey(put, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(put, 2, type);
  if (rc == SQLITE_OK) rc = bindValue(put);
  if (rc != SQLITE_OK) {
    // Refused (a value too big): it would fail again, so it is not held.
    LogFailure("write", key, rc);
    return false;
  }
  rc = sqlite3_step(put);
  if (rc != SQLITE_DONE) [[unlikely]] {
    sqlite3_reset(put);
    return WriteFailed("key \"" + std::string(key) + "\"", rc, [&](Changes& c) { c.Put(key, makeValue()); });
  }
  if (batchDepth_ > 0) batch_.Put(key, makeValue());
  return Written();
}

bool SqliteSettingsStore::SetInt(std::string_view key, int value) {
  return Put(
      key, kTypeInt, [&](sqlite3_stmt* s) { return sqlite3_bind_int(s, 3, value); },
      [&] { return Value(value); });
}

bool SqliteSettingsStore::SetFloat(std::string_view key, float value) {
  return Put(
      key, kTypeFloat, [&](sqlite3_stmt* s) { return sqlite3_bind_double(s, 3, value); },
      [&] { return Value(value); });
}

bool SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
  return Put(
      key, kTypeString,
      [&](sqlite3_stmt* s) {
        return sqlite3_bind_text64(s, 3, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
      },
      [&] { return Value(std::string(value)); });
}

bool SqliteSettingsStore::DeleteKey(std::string_view key) {
  if (Holding()) [[unlikely]]
    return Hold([&](Changes& c) { c.Put(key, std::nullopt); });
  sqlite3_stmt* remove = statements_.remove;
  ResetOnExit reset{remove};
  int rc = BindKey(remove, key);
  if (rc != SQLITE_OK) {
    LogFailure("delete", key, rc);
    return false;
  }
  rc = sqlite3_step(remove);
  if (rc != SQLITE_DONE) {
    sqlite3_reset(remove);
    return WriteFailed("key \"" + std::string(key) + "\"", rc, [&](Changes& c) { c.Put(key, std::nullopt); });
  }
  if (batchDepth_ > 0) batch_.Put(key, std::nullopt);
  return Written();
}

bool SqliteSettingsStore::DeleteAll() {
  if (Holding()) [[unlikely]]
    return Hold([](Changes& c) { c.ClearAll(); });
  ResetOnExit reset{statements_.removeAll};
  const int rc = sqlite3_step(statements_.removeAll);
  if (rc != SQLITE_DONE) {
    sqlite3_reset(statements_.removeAll);
    return WriteFailed("all keys", rc, [](Changes& c) { c.ClearAll(); });
  }
  if (batchDepth_ > 0) batch_.ClearAll();
  return Written();
}

// Writes the held changes in one transaction: all of them are kept, or none and they stay held.
bool SqliteSettingsStore::Flush() {
  lastTry_ = std::chrono::steady_clock::now();
  if (held_.empty()) return true;
  auto done = [](sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
  };
  bool ok = done(statements_.begin);
  if (ok && held_.clearAll) ok = done(statements_.removeAll);
  for (auto it = held_.keys.begin(); ok && it != held_.keys.end(); ++it) {
    const std::string& key = it->first;
    const std::optional<Value>& value = it->second;
    if (!value) {
      ok = BindKey(statements_.remove, key) == SQLITE_OK && done(statements_.remove);
      continue;
    }
    sqlite3_stmt* put = statements_.put;
    int rc = BindKey(put, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(put, 2, static_cast<int>(value->index()));
    if (rc != SQLITE_OK) {
    } else if (const int* i = std::get_if<int>(&*value)) {
      rc = sqlite3_bind_int(put, 3, *i);
    } else if (const float* f = std::get_if<float>(&*value)) {
      rc = sqlite3_bind_double(put, 3, *f);
    } else {
      const std::string& text = std::get<std::string>(*value);
      rc = sqlite3_bind_text64(put, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    ok = rc == SQLITE_OK && done(put);
  }
  if (ok) ok = done(statements_.commit);
  if (!ok) {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  const std::size_t count = held_.keys.size() + (held_.clearAll ? 1 : 0);
  held_ = {};
  if (status_.state == SaveStatus::State::WritesFailing) {
    SetState(SaveStatus::State::Saving, {});
    Log::Info("Settings store " + path_ + ": saving works again; " + std::to_string(count) +
              " held changes saved");
  }
  return true;
}

bool SqliteSettingsStore::RetryHeldWrites() {
  if (batchDepth_ > 0) return false;
  return Flush();
}

void SqliteSettingsStore::RetryHeldIfDue() {
  if (batchDepth_ > 0 || std::chrono::steady_clock::now() - lastTry_ < retryInterval_) return;
  Flush();
}

bool SqliteSettingsStore::BeginBatch() {
  if (batchDepth_++ > 0) return true;
  batch_ = {};
  if (Holding()) return true;  // the batch joins the held writes and goes with them at its end
  ResetOnExit reset{statements_.begin};
  const int rc = sqlite3_step(statements_.begin);
  if (rc != SQLITE_DONE) {
    // Held in memory, the batch still goes in one transaction at its end.
    Log::Error("Settings store " + path_ + ": cannot start a batch of writes: " + ErrorText(db_, rc));
    heldBatch_ = !readOnly_;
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
  heldBatch_ = false;
  if (!sqlite3_get_autocommit(db_)) {
    ResetOnExit reset{statements_.commit};
    const int rc = sqlite3_step(statements_.commit);
    if (rc != SQLITE_DONE) {
      sqlite3_reset(statements_.commit);
      ++batchDepth_;  // so that the batch's writes are held with it
      WriteFailed("a batch", rc, [](Changes&) {});
      --batchDepth_;
      return false;
    }
    batch_ = {};
    return Written();
  }
  batch_ = {};
  if (readOnly_) return false;
  return Flush();
}

}  // namespace engine
