/*
 * Turns a mixer asset's plain entries into linked groups and answers gain queries on them.
 * OnLoaded builds the groups in order, then ties exposed names to them; SetFloat and GetFloat work
 * through those names. Real changes of volume, and finished loads, raise a shared counter that
 * audio sources poll. The field codec converts between a group pointer and its text form in
 * templates.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/resources.h"

namespace engine {
namespace {
unsigned gMixerChanges = 1;
}  // namespace

unsigned AudioMixerChangeStamp() { return gMixerChanges; }

float AudioMixerGroup::Gain() const {
  float db = 0;
  // Decibels add where linear gains multiply, so one pow serves the whole chain: 0 dB at the root
  // and -20 dB here give 10^(-20/20) = 0.1.
  for (const AudioMixerGroup* g = this; g; g = g->parent_) db += g->volumeDb_;
  return std::pow(10.0f, db / 20.0f);
}

AudioMixerGroup* AudioMixer::FindGroup(const std::string& name) const {
  for (const auto& g : built_) {
    if (g->name_ == name) return g.get();
  }
  return nullptr;
}

bool AudioMixer::SetFloat(const std::string& param, float dB) {
  for (auto& [name, group] : params_) {
    if (name != param) continue;
    // std::clamp would let NaN through; NaN and either infinity become kMinDb instead.
    const float v = std::isfinite(dB) ? std::clamp(dB, kMinDb, kMaxDb) : kMinDb;
    // Writing the same volume again leaves both counters alone, so no source recomputes its gain
    // for nothing.
    if (group->volumeDb_ != v) {
      group->volumeDb_ = v;
      ++changes_;
      ++gMixerChanges;
    }
    return true;
  }
  return false;
}

bool AudioMixer::GetFloat(const std::string& param, float* dB) const {
  for (const auto& [name, group] : params_) {
    if (name != param) continue;
    if (dB) *dB = group->volumeDb_;
    return true;
  }
  return false;
}

bool AudioMixer::OnLoaded(std::string& error) {
  // params_ points into the groups built_ owns, so the two are emptied together.
  built_.clear();
  params_.clear();
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const AudioMixerGroupEntry& e = groups[i];
    const std::string where = "/groups/" + std::to_string(i);
    if (e.name.empty()) {
      error = where + "/name: a group needs a name";
      return false;
    }
    auto g = std::make_unique<AudioMixerGroup>();
    g->name_ = e.name;
    g->mixer_ = this;
    g->volumeDb_ = std::clamp(e.volume, kMinDb, kMaxDb);
    if (i == 0) {
      if (!e.parent.empty()) {
        error = where + "/parent: the first group is the root and has no parent";
        return false;
      }
    } else {
      // Only groups already built can be found, so a parent must come earlier. That rules out
      // cycles, which would keep Gain from ending.
      g->parent_ = FindGroup(e.parent);
      if (!g->parent_) {
        error = where + "/parent: \"" + e.parent + "\" is not an earlier group";
        return false;
      }
    }
    built_.push_back(std::move(g));
  }
  for (std::size_t i = 0; i < exposed.size(); ++i) {
    const AudioMixerExposedEntry& e = exposed[i];
    const std::string where = "/exposed/" + std::to_string(i);
    AudioMixerGroup* g = FindGroup(e.group);
    if (!g) {
      error = where + "/group: no group \"" + e.group + "\"";
      return false;
    }
    for (const auto& p : params_) {
      if (p.first == e.name) {
        error = where + "/name: \"" + e.name + "\" is exposed twice";
        return false;
      }
    }
    params_.emplace_back(e.name, g);
  }
  ++gMixerChanges;
  return true;
}

bool FieldCodec<AudioMixerGroup*>::Read(const nlohmann::json& j, AudioMixerGroup*& out, LoadContext& ctx) {
  out = nullptr;
  if (j.is_null()) return true;
  if (!j.is_string()) return ctx.Fail("expected \"<mixer path>:<group>\", found " + JsonTypeName(j));
  const std::string text = j.get<std::string>();
  // The last colon splits, so the path may contain colons but the group name may not:
  // "Audio/MainMixer:Sfx" splits at index 15.
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
    return ctx.Fail("expected \"<mixer path>:<group>\", found \"" + text + "\"");
  }
  auto* mixer = Resources::Get().Load<AudioMixer>(text.substr(0, colon));
  if (!mixer) return ctx.Fail("no mixer at \"" + text.substr(0, colon) + "\"");
  out = mixer->FindGroup(text.substr(colon + 1));
  if (!out)
    return ctx.Fail("mixer \"" + text.substr(0, colon) + "\" has no group \"" + text.substr(colon + 1) +
                    "\"");
  return true;
}

void FieldCodec<AudioMixerGroup*>::Write(nlohmann::json& j, const AudioMixerGroup* v) {
  if (!v || !v->audioMixer()) {
    j = nullptr;
    return;
  }
  j = v->audioMixer()->path() + ":" + v->name();
}

}  // namespace engine
