#pragma once
// A mixer: a data asset of groups in a tree under "Master", each with a volume in decibels, and
// exposed parameters that name a group's volume. A group's gain is the product of 10^(dB/20) up its
// chain; a source's gain is its own volume times its group's.
//
//   { "type": "AudioMixer",
//     "groups": [ { "name": "Master" }, { "name": "Sfx", "parent": "Master", "volume": 0 } ],
//     "exposed": [ { "name": "SfxVolume", "group": "Sfx" } ] }
//
// The first group is the root and has no parent; every other names an earlier group. Volumes are
// clamped to [kMinDb, kMaxDb].
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/data_asset.h"
#include "engine/assets/field_codec.h"
#include "engine/assets/type_registry.h"

namespace engine {

class AudioMixer;

class AudioMixerGroup {
 public:
  const std::string& name() const { return name_; }
  AudioMixerGroup* parent() const { return parent_; }
  AudioMixer* audioMixer() const { return mixer_; }
  float volumeDb() const { return volumeDb_; }
  /// Linear gain of this group and every group above it.
  float Gain() const;

 private:
  friend class AudioMixer;
  std::string name_;
  AudioMixerGroup* parent_ = nullptr;
  AudioMixer* mixer_ = nullptr;
  float volumeDb_ = 0;
};

struct AudioMixerGroupEntry {
  std::string name;
  std::string parent;
  float volume = 0;

  static void Reflect(TypeBuilder<AudioMixerGroupEntry>& t) {
    t.Field("name", &AudioMixerGroupEntry::name)
        .Field("parent", &AudioMixerGroupEntry::parent)
        .Field("volume", &AudioMixerGroupEntry::volume);
  }
};

struct AudioMixerExposedEntry {
  std::string name;
  std::string group;

  static void Reflect(TypeBuilder<AudioMixerExposedEntry>& t) {
    t.Field("name", &AudioMixerExposedEntry::name).Field("group", &AudioMixerExposedEntry::group);
  }
};

class AudioMixer : public DataAsset {
 public:
  static constexpr float kMinDb = -120.0f;
  static constexpr float kMaxDb = 20.0f;

  std::vector<AudioMixerGroupEntry> groups;
  std::vector<AudioMixerExposedEntry> exposed;

  /// The first group of that name, or nullptr.
  AudioMixerGroup* FindGroup(const std::string& name) const;
  /// The root group ("Master"), or nullptr for an empty mixer.
  AudioMixerGroup* master() const { return built_.empty() ? nullptr : built_.front().get(); }
  /// Sets an exposed parameter's group volume; false for an unknown name.
  bool SetFloat(const std::string& param, float dB);
  /// Reads an exposed parameter; false for an unknown name.
  bool GetFloat(const std::string& param, float* dB) const;
  /// Bumped by every change of a volume, so sources re-apply their gain only then.
  unsigned changeCount() const { return changes_; }

  bool OnLoaded(std::string& error) override;
  static void Reflect(TypeBuilder<AudioMixer>& t) {
    t.Field("groups", &AudioMixer::groups).Field("exposed", &AudioMixer::exposed);
  }

 private:
  std::vector<std::unique_ptr<AudioMixerGroup>> built_;
  std::vector<std::pair<std::string, AudioMixerGroup*>> params_;
  unsigned changes_ = 0;
};

/// Gain changes anywhere: sources compare it to re-apply their gain only after one.
unsigned AudioMixerChangeStamp();

/// A group field in a template: "<mixer path>:<group name>", e.g. "Audio/MainMixer:Sfx", or null.
template <>
struct FieldCodec<AudioMixerGroup*> {
  static bool Read(const nlohmann::json& j, AudioMixerGroup*& out, LoadContext& ctx);
  static void Write(nlohmann::json& j, const AudioMixerGroup* v);
  static void Copy(AudioMixerGroup*& d, AudioMixerGroup* s, const CloneMap&) { d = s; }
};

}  // namespace engine
