#pragma once
// A settings store that passes every call to another one and appends each write to a trace file (a
// developer tool: crash tests compare the file with what the store kept). One JSON line per step:
//   {"phase":"begin","op":"set","key":K,"type":"int"|"float"|"string","value":V}  before the write
//   the same line with "phase":"done" once the store reported it kept, "failed" when it said no, or
//   "staged" inside a batch, where only the outermost EndBatch decides:
//   {"phase":"begin"|"done"|"failed","op":"begin_batch"|"commit"}
// and "delete" (with "key") and "delete_all" in place of "set". Floats are written as the double the
// store keeps ("nan", "inf", "-inf" as strings); text that is not UTF-8 goes in "key_hex"/"value_hex".
// {"phase":"open"} starts each session and {"phase":"close"} ends it when the store is destroyed.
// Lines go out with one unbuffered write(2) each (O_APPEND), so a killed process loses none it wrote.
#include <memory>
#include <string>

#include "engine/store/settings_store.h"

namespace engine {

class TracingSettingsStore final : public SettingsStore {
 public:
  /// Traces the writes to `inner` (not owned; it must outlive this store) into `path`, appending. A file
  /// that ends inside a line (a session killed while writing it) gets that line ended first. nullptr
  /// (logged) when the file cannot be opened.
  static std::unique_ptr<TracingSettingsStore> Open(SettingsStore& inner, const std::string& path);
  ~TracingSettingsStore() override;
  TracingSettingsStore(const TracingSettingsStore&) = delete;
  TracingSettingsStore& operator=(const TracingSettingsStore&) = delete;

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
  /// The wrapped store's: the trace changes nothing about saving.
  const SaveStatus& Status() const override { return inner_.Status(); }

 private:
  TracingSettingsStore(SettingsStore& inner, std::string path, int fd);

  // `fields` is the JSON of the step without its phase, e.g. "\"op\":\"delete_all\"". Returns `ok`.
  bool Traced(const std::string& fields, bool ok);
  void WriteLine(std::string_view phase, const std::string& fields);

  SettingsStore& inner_;
  std::string path_;
  int fd_;
  int batchDepth_ = 0;
  bool writeFailed_ = false;
};

}  // namespace engine
