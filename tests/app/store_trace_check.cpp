/*
 * Checks a settings store kept in SQLite against a trace of the writes made to it, across sessions
 * that may have been killed midway. A replay pairs each write's begin with its outcome and keeps,
 * for each key, the values the store may hold; an atomic batch caught in its commit can also leave
 * an all-or-nothing group. The database is then read and compared with both. The replay carries
 * over between checks, so only added lines are read, and the writer must have stopped first, as
 * the open session is taken to have ended.
 */
#include "app/store_trace_check.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace apptest {
namespace {

// What a key holds; the numbers of the first three are the store's `type` column.
enum class Type { Absent = -1, Int = 0, Float = 1, String = 2, Unreadable = 3 };

struct Value {
  Type type = Type::Absent;
  std::int64_t i = 0;
  double f = 0;
  std::string s;  // the string, or what made a row unreadable
};

// Types must match first, so int 1 and float 1.0 differ. An unreadable row equals nothing, not
// even itself, so it can satisfy no expected value and is reported.
bool Same(const Value& a, const Value& b) {
  if (a.type != b.type) return false;
  switch (a.type) {
    case Type::Absent:
      return true;
    case Type::Int:
      return a.i == b.i;
    case Type::Float:
      // Exactly the double that was stored, down to the sign of zero.
      return (std::isnan(a.f) && std::isnan(b.f)) || std::memcmp(&a.f, &b.f, sizeof a.f) == 0;
    case Type::String:
      return a.s == b.s;
    case Type::Unreadable:
      return false;
  }
  return false;
}

std::string Describe(const Value& v) {
  switch (v.type) {
    case Type::Absent:
      return "(absent)";
    case Type::Int:
      return "int " + std::to_string(v.i);
    case Type::Float: {
      char text[40];
      // 17 significant digits tell any two doubles apart: 0.1 prints as 0.10000000000000001. The
      // longest result is 30 characters, so it fits the buffer.
      std::snprintf(text, sizeof text, "float %.17g", v.f);
      return text;
    }
    case Type::String:
      return "string " + nlohmann::json(v.s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    case Type::Unreadable:
      return "unreadable row (" + v.s + ")";
  }
  return "?";
}

enum class Op { Set, Delete, DeleteAll, BeginBatch, Commit };

// A delete leaves `value` at its default, Absent, so Apply can treat a set and a delete alike.
struct Step {
  Op op = Op::Set;
  std::string key;
  Value value;  // what a set or delete leaves
  int line = 0;
};

// The keys' possible values: one when certain, more while a write's outcome was never seen. A key
// missing from the map is absent.
using Possible = std::map<std::string, std::vector<Value>>;

// Two digits make one byte: "4a6b" gives "Jk". An odd length, or a pair strtol cannot read to its
// end, such as "4g", gives nullopt.
std::optional<std::string> FromHex(const std::string& hex) {
  if (hex.size() % 2) return std::nullopt;
  std::string out;
  for (std::size_t n = 0; n < hex.size(); n += 2) {
    const std::string byte = hex.substr(n, 2);
    char* end = nullptr;
    const long b = std::strtol(byte.c_str(), &end, 16);
    if (*end) return std::nullopt;
    out += static_cast<char>(b);
  }
  return out;
}

// The text under `field` or, hex-coded, under field + "_hex".
std::optional<std::string> Text(const nlohmann::json& j, const std::string& field) {
  if (j.contains(field) && j[field].is_string()) return j[field].get<std::string>();
  if (j.contains(field + "_hex") && j[field + "_hex"].is_string()) return FromHex(j[field + "_hex"]);
  return std::nullopt;
}

std::optional<Step> ParseStep(const nlohmann::json& j, int line) {
  Step step;
  step.line = line;
  const std::string op = j.value("op", "");
  if (op == "begin_batch") {
    step.op = Op::BeginBatch;
    return step;
  }
  if (op == "commit") {
    step.op = Op::Commit;
    return step;
  }
  if (op == "delete_all") {
    step.op = Op::DeleteAll;
    return step;
  }
  const std::optional<std::string> key = Text(j, "key");
  if (!key) return std::nullopt;
  step.key = *key;
  if (op == "delete") {
    step.op = Op::Delete;
    return step;
  }
  if (op != "set") return std::nullopt;
  step.op = Op::Set;
  const std::string type = j.value("type", "");
  if (type == "int" && j.contains("value") && j["value"].is_number_integer()) {
    step.value.type = Type::Int;
    step.value.i = j["value"].get<std::int64_t>();
  } else if (type == "float" && j.contains("value")) {
    step.value.type = Type::Float;
    const auto& v = j["value"];
    // A whole number is accepted too, so 3 is read as 3.0. NaN and the infinities come as strings
    // because JSON has no numbers for them.
    if (v.is_number()) {
      step.value.f = v.get<double>();
    } else if (v == "nan") {
      step.value.f = std::nan("");
    } else if (v == "inf" || v == "-inf") {
      step.value.f = v == "inf" ? HUGE_VAL : -HUGE_VAL;
    } else {
      return std::nullopt;
    }
  } else if (type == "string") {
    const std::optional<std::string> text = Text(j, "value");
    if (!text) return std::nullopt;
    step.value.type = Type::String;
    step.value.s = *text;
  } else {
    return std::nullopt;
  }
  return step;
}

bool SameStep(const Step& a, const Step& b) {
  return a.op == b.op && a.key == b.key && (a.op != Op::Set || Same(a.value, b.value));
}

// Keys a batch left either all as they were before it or all as it wrote them.
struct AllOrNothing {
  std::map<std::string, std::pair<Value, Value>> keys;  // before, after
  int line = 0;                                         // of the commit
};

class TraceReplay {
 public:
  // Takes one trace line through the state machine: a begin puts its step in pending_, and a done,
  // staged or failed line with the same step settles it. Inside a batch the step is stored with
  // whether it was accepted and reaches possible_ only when the batch ends; outside one it is
  // applied at once.
  void Line(const std::string& text, int line) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("phase") || !j["phase"].is_string()) {
      // A kill in the middle of writing a line cuts it short; the next session starts on a new one.
      if (suspect_) Problem(suspectLine_, "unreadable trace line: " + *suspect_);
      // Held back until the next line is seen: an open line proves the cut and drops it, anything
      // else makes it a problem.
      suspect_ = text;
      suspectLine_ = line;
      return;
    }
    const std::string phase = j["phase"];
    if (suspect_ && phase != "open") Problem(suspectLine_, "unreadable trace line: " + *suspect_);
    suspect_.reset();
    if (phase == "open") {
      EndSession();
      started_ = true;
      ended_ = false;
      ++out_.sessions;
      return;
    }
    if (!started_) {
      Problem(line, "the trace does not start with an \"open\" line");
      started_ = true;
      ++out_.sessions;
    }
    if (phase == "close") {
      closed_ = true;
      return;
    }
    const std::optional<Step> step = ParseStep(j, line);
    if (!step) {
      Problem(line, "trace line not understood: " + text);
      return;
    }
    if (phase == "begin") {
      if (pending_) Problem(line, "a write began before the last one ended");
      pending_ = step;
      return;
    }
    if (!pending_ || !SameStep(*pending_, *step)) {
      Problem(line, "\"" + phase + "\" of a step that did not begin: " + text);
      return;
    }
    pending_.reset();
    const bool ok = phase != "failed";
    if (phase != "done" && phase != "failed" && phase != "staged") {
      Problem(line, "unknown phase: " + text);
      return;
    }
    switch (step->op) {
      case Op::BeginBatch:
        if (batch_) Problem(line, "a batch began inside another one");
        batch_ = Batch{};
        // A batch whose begin failed is still tracked, but its writes are then taken to reach the
        // store one by one.
        batch_->atomic = ok;
        return;
      case Op::Commit:
        if (!batch_) {
          Problem(line, "a commit outside a batch");
          return;
        }
        if (ok) {
          ++out_.keptBatches;
          for (const auto& [batched, accepted] : batch_->steps) out_.doneWrites += accepted ? 1 : 0;
        }
        Commit(ok ? Outcome::Kept : Outcome::Unknown, line);
        return;
      default:
        break;
    }
    if (batch_) {
      if (phase == "done") Problem(line, "a write inside a batch was reported kept before its commit");
      batch_->steps.push_back({*step, ok});
      return;
    }
    if (phase == "staged") Problem(line, "a write outside a batch was reported staged");
    if (ok) {
      Apply(possible_, *step, true);
      ++out_.doneWrites;
    } else {
      // The store said it did not keep it; a store that retries may still keep it later.
      Apply(possible_, *step, false);
    }
  }

  // The writer has stopped: what its last session left unfinished stays unknown.
  void Finish() {
    // A second call without a new open line changes nothing, since EndSession returns once the
    // session has ended.
    EndSession();
    out_.lastClosed = lastClosed_;
    out_.lastInFlight = lastInFlight_;
  }

  StoreCheck& out() { return out_; }

  const Possible& possible() const { return possible_; }
  const std::vector<AllOrNothing>& groups() const { return groups_; }

  void Problem(int line, const std::string& what) {
    out_.problems.push_back("trace line " + std::to_string(line) + ": " + what);
  }

 private:
  struct Batch {
    bool atomic = false;
    bool commitStarted = false;
    std::vector<std::pair<Step, bool>> steps;  // with whether the store accepted each
  };
  // Kept makes accepted writes certain, Unknown leaves each write open on its own, and Either
  // stands for a commit in flight, where an atomic batch is there in full or not at all.
  enum class Outcome { Kept, Unknown, Either };

  static void Add(std::vector<Value>& values, const Value& v) {
    for (const Value& have : values)
      if (Same(have, v)) return;
    values.push_back(v);
  }

  static std::vector<Value>& At(Possible& p, const std::string& key) {
    auto it = p.find(key);
    // A key seen for the first time starts as certainly absent, so an uncertain set of 5 leaves
    // two possibilities: absent or 5.
    if (it == p.end()) it = p.emplace(key, std::vector<Value>{Value{}}).first;
    return it->second;
  }

  // `certain`: the step is known to be in the store; otherwise it may or may not be.
  void Apply(Possible& p, const Step& step, bool certain) {
    if (&p == &possible_) DropGroups(step);
    if (step.op == Op::DeleteAll) {
      for (auto& [key, values] : p) {
        if (certain) values.clear();
        Add(values, Value{});
      }
      return;
    }
    std::vector<Value>& values = At(p, step.key);
    // From {1}, an uncertain 2 gives {1, 2}; a certain 3 then gives {3}.
    if (certain) values.clear();
    Add(values, step.value);
  }

  // Once any key of a group is written again, its before and after values no longer describe the
  // store, so the whole group goes; its keys are still checked one by one.
  void DropGroups(const Step& step) {
    std::erase_if(groups_, [&](const AllOrNothing& g) {
      return step.op == Op::DeleteAll || g.keys.count(step.key) > 0;
    });
  }

  void Commit(Outcome outcome, int line) {
    Batch batch = std::move(*batch_);
    batch_.reset();
    if (outcome == Outcome::Either && batch.atomic) {
      // A commit in flight: the store holds all of the batch or none of it.
      Possible after = possible_;
      // A write the store did not accept is applied as uncertain, which can leave its key with
      // several values and so out of the group below.
      for (const auto& [step, ok] : batch.steps) Apply(after, step, ok);
      AllOrNothing group;
      group.line = line;
      std::set<std::string> keys;
      for (const auto& [key, values] : after) keys.insert(key);
      for (const std::string& key : keys) {
        std::vector<Value> before = At(possible_, key);
        const std::vector<Value>& now = after[key];
        // Only a key with one certain value on each side, and a different one, can show which side
        // was kept. With a and b both 1 and a batch setting both to 2, the group holds 1 and 2 for
        // each, and a store with a=2, b=1 is caught.
        if (before.size() == 1 && now.size() == 1 && !Same(before[0], now[0])) {
          group.keys[key] = {before[0], now[0]};
        }
      }
      // This must precede the push_back: Apply on possible_ drops groups that share a key with the
      // step, which would remove the new one.
      for (const auto& [step, ok] : batch.steps) Apply(possible_, step, false);
      // One changed key cannot be kept in part, and its possible values already cover it.
      if (group.keys.size() > 1) groups_.push_back(std::move(group));
      return;
    }
    for (const auto& [step, ok] : batch.steps) Apply(possible_, step, outcome == Outcome::Kept && ok);
  }

  void EndSession() {
    // Reached from both Finish and the next open line; ended_ keeps the second call from
    // overwriting the last session's results.
    if (!started_ || ended_) return;
    ended_ = true;
    lastClosed_ = closed_;
    lastInFlight_ = pending_.has_value() || batch_.has_value();
    if (batch_) {
      if (pending_ && pending_->op == Op::Commit) batch_->commitStarted = true;
      if (!batch_->atomic) {
        // Each write went to the store on its own: any of them may be there.
        if (pending_ && pending_->op != Op::Commit) batch_->steps.push_back({*pending_, false});
        Commit(Outcome::Unknown, pending_ ? pending_->line : 0);
      } else if (batch_->commitStarted) {
        Commit(Outcome::Either, pending_->line);
      } else {
        batch_.reset();  // killed before the commit: none of it is kept
      }
    } else if (pending_ && pending_->op != Op::BeginBatch) {
      Apply(possible_, *pending_, false);  // killed during the write: old or new value
    }
    pending_.reset();
    batch_.reset();
    closed_ = false;
  }

  StoreCheck out_;
  std::optional<std::string> suspect_;
  int suspectLine_ = 0;
  Possible possible_;
  std::vector<AllOrNothing> groups_;
  std::optional<Step> pending_;
  std::optional<Batch> batch_;
  bool started_ = false;
  bool ended_ = false;
  bool closed_ = false;
  bool lastClosed_ = false;
  bool lastInFlight_ = false;
};

struct Db {
  sqlite3* db = nullptr;
  // Runs on every return, also after a failed open, which can still leave a handle to close.
  // Statements must be finalized first, or sqlite3_close refuses with SQLITE_BUSY.
  ~Db() { sqlite3_close(db); }
};

std::string ColumnBytes(sqlite3_stmt* s, int column) {
  // The size is asked for after the blob, so it belongs to the form just read; using it keeps zero
  // bytes inside the value. A null pointer stands for NULL or an empty value.
  const void* data = sqlite3_column_blob(s, column);
  const int size = sqlite3_column_bytes(s, column);
  return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size)) : std::string();
}

// The rows of the store, or nullopt after a problem.
std::optional<std::map<std::string, Value>> ReadStore(const std::string& path,
                                                      std::vector<std::string>& problems) {
  std::map<std::string, Value> rows;
  if (!std::filesystem::exists(path)) return rows;
  Db db;
  if (sqlite3_open_v2(path.c_str(), &db.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    problems.push_back(path + " cannot be opened: " + sqlite3_errmsg(db.db));
    return std::nullopt;
  }
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db.db, "PRAGMA integrity_check", -1, &s, nullptr) != SQLITE_OK) {
    problems.push_back(path + ": integrity_check cannot run: " + sqlite3_errmsg(db.db));
    return std::nullopt;
  }
  std::string report;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) report += (report.empty() ? "" : "; ") + ColumnBytes(s, 0);
  sqlite3_finalize(s);
  if (rc != SQLITE_DONE || report != "ok") {
    problems.push_back(path + ": integrity_check says \"" + report + "\" (" + sqlite3_errmsg(db.db) + ")");
    return std::nullopt;
  }
  if (sqlite3_prepare_v2(db.db, "SELECT key, type, value FROM settings", -1, &s, nullptr) != SQLITE_OK) {
    // A session killed before it made the table left an empty database.
    if (std::strstr(sqlite3_errmsg(db.db), "no such table")) return rows;
    problems.push_back(path + ": cannot read the settings: " + sqlite3_errmsg(db.db));
    return std::nullopt;
  }
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    Value v;
    const int type = sqlite3_column_int(s, 1);
    const int column = sqlite3_column_type(s, 2);
    // The type column and SQLite's own storage class must agree; a row with type 0 whose value is
    // TEXT ends up Unreadable and so becomes a problem in Check.
    if (type == 0 && column == SQLITE_INTEGER) {
      v.type = Type::Int;
      v.i = sqlite3_column_int64(s, 2);
    } else if (type == 1 && (column == SQLITE_FLOAT || column == SQLITE_NULL)) {
      v.type = Type::Float;  // SQLite keeps NaN as NULL
      v.f = column == SQLITE_NULL ? std::nan("") : sqlite3_column_double(s, 2);
    } else if (type == 2 && column == SQLITE_TEXT) {
      v.type = Type::String;
      v.s = ColumnBytes(s, 2);
    } else {
      v.type = Type::Unreadable;
      v.s = "type " + std::to_string(type) + ", column type " + std::to_string(column);
    }
    rows[ColumnBytes(s, 0)] = v;
  }
  sqlite3_finalize(s);
  // An error midway also ends the loop, and a partial set of rows would make kept keys look lost.
  if (rc != SQLITE_DONE) {
    problems.push_back(path + ": reading the settings failed: " + sqlite3_errmsg(db.db));
    return std::nullopt;
  }
  return rows;
}

std::string Quoted(const std::string& key) {
  return nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

class StoreTraceCheck::Replay : public TraceReplay {};

StoreTraceCheck::StoreTraceCheck(std::string tracePath)
    : tracePath_(std::move(tracePath)), replay_(std::make_unique<Replay>()) {}

StoreTraceCheck::~StoreTraceCheck() = default;

// For a trace file that starts over: reading and line numbers restart, while the replay keeps what
// it knows of the store's values.
void StoreTraceCheck::Truncated() {
  offset_ = 0;
  linesRead_ = 0;
}

StoreCheck StoreTraceCheck::Check(const std::string& dbPath) {
  std::ifstream in(tracePath_, std::ios::binary);
  if (in) {
    in.seekg(static_cast<std::streamoff>(offset_));
    std::stringstream added;
    added << in.rdbuf();
    const std::string text = added.str();
    // A line without its end was cut short by a kill; the next session ends it and it is read then.
    std::size_t from = 0;
    for (std::size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1) {
      replay_->Line(text.substr(from, nl - from), ++linesRead_);
    }
    // Only ended lines move the offset: after a line "a" and an unended "bc" it grows by 2, and
    // "bc" is read again next time.
    offset_ += from;
  } else if (offset_ > 0 || std::filesystem::exists(dbPath)) {
    // A missing trace is accepted only while no line has been read and no database exists.
    replay_->Problem(0, "no trace at " + tracePath_);
  }
  TraceReplay& replay = *replay_;
  replay.Finish();
  // The copy takes the problems found so far and the replay's list is emptied, so each is reported
  // once; the session and write counts keep adding up.
  StoreCheck out = replay.out();
  replay.out().problems.clear();

  const std::optional<std::map<std::string, Value>> rows = ReadStore(dbPath, out.problems);
  if (!rows) return out;
  for (const auto& [key, values] : replay.possible()) {
    const auto row = rows->find(key);
    // A missing row is compared as Absent, which is what a delete leaves, so a deleted key that is
    // still there fails here too.
    const Value held = row == rows->end() ? Value{} : row->second;
    bool allowed = false;
    for (const Value& v : values) allowed = allowed || Same(v, held);
    if (allowed) continue;
    std::string expected;
    for (const Value& v : values) expected += (expected.empty() ? "" : " or ") + Describe(v);
    out.problems.push_back("key " + Quoted(key) + " holds " + Describe(held) + ", expected " + expected);
  }
  for (const auto& [key, value] : *rows) {
    if (!replay.possible().count(key))
      out.problems.push_back("key " + Quoted(key) + " holds " + Describe(value) + " but was never written");
  }
  for (const AllOrNothing& group : replay.groups()) {
    // Each key may hold an allowed value and the batch still be split: with a going from 1 to 2
    // and b from 3 to 4, a=2 and b=3 fail both tests.
    bool allBefore = true;
    bool allAfter = true;
    for (const auto& [key, change] : group.keys) {
      const auto row = rows->find(key);
      const Value held = row == rows->end() ? Value{} : row->second;
      allBefore = allBefore && Same(held, change.first);
      allAfter = allAfter && Same(held, change.second);
    }
    if (!allBefore && !allAfter) {
      out.problems.push_back("trace line " + std::to_string(group.line) + ": the batch of " +
                             std::to_string(group.keys.size()) + " keys committed there was kept in part");
    }
  }
  return out;
}

}  // namespace apptest
