#pragma once
// Helpers over lists of audio players.
#include <vector>

#include "kodo/audio/audio_item.h"

namespace KodoExtension::Audio {

class AudioExtension {
 public:
  /// Recycles every player of the list (skipping nulls) and empties it.
  static void Recyle(std::vector<AudioItem*>& items) {
    for (AudioItem* item : items) {
      if (item) item->Recyle();
    }
    items.clear();
  }
};

}  // namespace KodoExtension::Audio
