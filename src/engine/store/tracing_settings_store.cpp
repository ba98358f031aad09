/*
 * Wraps another settings store and records every set and delete in an append-only trace file,
 * while reads pass straight through. A mutating call builds its JSON fields once, writes a begin
 * line, calls the wrapped store and then writes the same fields with the outcome, so a begin with
 * no outcome points to a call that was cut short. Inside a batch the outcome stays provisional
 * until the outermost EndBatch writes its commit lines. The object owns the file descriptor from
 * Open to its destructor.
 */
#include "engine/store/tracing_settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Text under `field` when it is UTF-8 (JSON can only carry that), else its bytes in hex under
// field + "_hex", so that no two values are traced alike.
void PutText(Json& json, const std::string& field, std::string_view text) {
  // dump() throws on bytes that are not UTF-8, so this trial picks the form before `json` is
  // touched; raw bytes stored here would make the later dump in Fields throw instead.
  try {
    (void)Json(text).dump();
    json[field] = text;
    return;
  } catch (const nlohmann::json::exception&) {
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(text.size() * 2);
  for (const char c : text) {
    // Where char is signed, a byte from 0x80 up is negative and would index outside kDigits
    // without this cast. 0xff gives "ff".
    const auto byte = static_cast<unsigned char>(c);
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xf];
  }
  json[field + "_hex"] = hex;
}

Json Step(const char* op) {
  Json json;
  json["op"] = op;
  return json;
}

Json KeyStep(const char* op, std::string_view key) {
  Json json = Step(op);
  PutText(json, "key", key);
  return json;
}

// Everything after the phase; WriteLine puts the phase first.
std::string Fields(const Json& json) {
  // dump() without an indent stays on one line and escapes line breaks inside strings, which keeps
  // one step per line. {"op":"delete_all"} becomes "op":"delete_all".
  const std::string text = json.dump();
  return text.substr(1, text.size() - 2);  // without the braces
}

bool WriteAll(int fd, std::string_view bytes) {
  // write(2) may take only part of the bytes, so the loop drops what went out and sends the rest;
  // EINTR means nothing was written yet, and the call is repeated.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::unique_ptr<TracingSettingsStore> TracingSettingsStore::Open(SettingsStore& inner,
                                                                 const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("Store trace " + path + " cannot be opened: " + std::strerror(errno));
    return nullptr;
  }
  // A session killed in the middle of a line left it unfinished; the next line must not join it.
  struct stat st {};
  // Starting from a newline means that an empty file, or one whose size or last byte cannot be
  // read, gets nothing added.
  char last = '\n';
  if (::fstat(fd, &st) == 0 && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') {
    WriteAll(fd, "\n");
  }
  std::unique_ptr<TracingSettingsStore> store(new TracingSettingsStore(inner, path, fd));
  store->WriteLine("open", "");
  return store;
}

TracingSettingsStore::TracingSettingsStore(SettingsStore& inner, std::string path, int fd)
    : inner_(inner), path_(std::move(path)), fd_(fd) {}

TracingSettingsStore::~TracingSettingsStore() {
  WriteLine("close", "");
  ::close(fd_);
}

// `phase` goes in unescaped, so it must need no JSON escaping, like the literals passed in this
// class.
void TracingSettingsStore::WriteLine(std::string_view phase, const std::string& fields) {
  std::string line = "{\"phase\":\"";
  line += phase;
  line += '"';
  if (!fields.empty()) line += "," + fields;
  line += "}\n";
  // WriteAll comes first in the condition, so later lines are still attempted after a failure;
  // writeFailed_ only limits the log to one message.
  if (!WriteAll(fd_, line) && !writeFailed_) {
    writeFailed_ = true;
    Log::Error("Store trace " + path_ + ": cannot write (" + std::strerror(errno) +
               "); the trace is incomplete");
  }
}

bool TracingSettingsStore::Traced(const std::string& fields, bool ok) {
  // Inside a batch a write is only kept once the outermost EndBatch says so.
  WriteLine(!ok ? "failed" : batchDepth_ > 0 ? "staged" : "done", fields);
  return ok;
}

int TracingSettingsStore::GetInt(std::string_view key, int defaultValue) const {
  return inner_.GetInt(key, defaultValue);
}

float TracingSettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  return inner_.GetFloat(key, defaultValue);
}

std::string TracingSettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return inner_.GetString(key, defaultValue);
}

bool TracingSettingsStore::HasKey(std::string_view key) const { return inner_.HasKey(key); }

bool TracingSettingsStore::SetInt(std::string_view key, int value) {
  Json json = KeyStep("set", key);
  json["type"] = "int";
  json["value"] = value;
  const std::string fields = Fields(json);
  WriteLine("begin", fields);
  // The wrapped call runs while the arguments are evaluated: after the begin line, before Traced
  // writes the outcome.
  return Traced(fields, inner_.SetInt(key, value));
}

bool TracingSettingsStore::SetFloat(std::string_view key, float value) {
  Json json = KeyStep("set", key);
  json["type"] = "float";
  // The store keeps the float as a double, which JSON numbers carry exactly; JSON has no NaN or infinity.
  const double kept = value;
  // dump() would write NaN and both infinities alike, as null.
  if (std::isnan(kept)) {
    json["value"] = "nan";
  } else if (std::isinf(kept)) {
    json["value"] = kept > 0 ? "inf" : "-inf";
  } else {
    json["value"] = kept;
  }
  const std::string fields = Fields(json);
  WriteLine("begin", fields);
  return Traced(fields, inner_.SetFloat(key, value));
}

bool TracingSettingsStore::SetString(std::string_view key, std::string_view value) {
  Json json = KeyStep("set", key);
  json["type"] = "string";
  PutText(json, "value", value);
  const std::string fields = Fields(json);
  WriteLine("begin", fields);
  return Traced(fields, inner_.SetString(key, value));
}

bool TracingSettingsStore::DeleteKey(std::string_view key) {
  const std::string fields = Fields(KeyStep("delete", key));
  WriteLine("begin", fields);
  return Traced(fields, inner_.DeleteKey(key));
}

bool TracingSettingsStore::DeleteAll() {
  const std::string fields = Fields(Step("delete_all"));
  WriteLine("begin", fields);
  return Traced(fields, inner_.DeleteAll());
}

bool TracingSettingsStore::BeginBatch() {
  // Only the outermost batch is traced; nested calls just raise the depth and pass through.
  if (batchDepth_++ > 0) return inner_.BeginBatch();
  const std::string fields = Fields(Step("begin_batch"));
  WriteLine("begin", fields);
  const bool ok = inner_.BeginBatch();
  WriteLine(ok ? "done" : "failed", fields);
  return ok;
}

bool TracingSettingsStore::EndBatch() {
  if (batchDepth_ == 0) return inner_.EndBatch();  // unbalanced: the store reports it
  // After two BeginBatch calls the depth is 2: the first EndBatch lowers it to 1 and passes
  // through, the second reaches 0 and writes the commit lines.
  if (--batchDepth_ > 0) return inner_.EndBatch();
  const std::string fields = Fields(Step("commit"));
  WriteLine("begin", fields);
  const bool ok = inner_.EndBatch();
  WriteLine(ok ? "done" : "failed", fields);
  return ok;
}

}  // namespace engine
