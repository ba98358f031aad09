#pragma once
// Persistent key-value settings of ints, floats and strings. Each key holds one typed value: reading it as
// another type gives the caller's default. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// Whether what is written is being kept, for telling the player.
struct SaveStatus {
  enum class State {
    Saving,         ///< writes are kept
    ReadOnly,       ///< the store cannot be written: the session plays on a copy that is not kept
    WritesFailing,  ///< writes fail for now (a full disk...): they are held in memory and retried
  };
  State state = State::Saving;
  std::string folder;  ///< the folder the store lives in
  std::string reason;  ///< why nothing is saved; empty while saving
  /// Bumped on every change of state: Saving with a non-zero count means saving works again.
  std::uint64_t changes = 0;
};

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
  /// Setters replace whatever the key held, whatever its type. False (and a log line) when not stored.
  virtual bool SetInt(std::string_view key, int value) = 0;
  virtual bool SetFloat(std::string_view key, float value) = 0;
  virtual bool SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual bool DeleteKey(std::string_view key) = 0;
  virtual bool DeleteAll() = 0;

  /// Groups the writes up to the matching EndBatch into one durable step: a crash in between keeps none
  /// of them. Batches nest; the outermost EndBatch commits. Stores without batches write at once.
  virtual bool BeginBatch() { return true; }
  /// True when the batch's writes are kept.
  virtual bool EndBatch() { return true; }

  /// Cheap enough to poll every frame.
  virtual const SaveStatus& Status() const;

  /// Begin/EndBatch for a scope.
  class Batch {
   public:
    explicit Batch(SettingsStore& store) : store_(store) { store_.BeginBatch(); }
    ~Batch() { store_.EndBatch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    SettingsStore& store_;
  };

  /// The store game code reads and writes. Never null: until one is installed, a process-wide
  /// in-memory store stands in (with a warning on first use, since nothing written there persists).
  static SettingsStore& Current();
  /// Installs `store` (not owned; it must outlive its use). nullptr goes back to the stand-in.
  static void SetCurrent(SettingsStore* store);

 protected:
  SettingsStore() = default;
  SettingsStore(const SettingsStore&) = default;
  SettingsStore& operator=(const SettingsStore&) = default;
};

}  // namespace engine
