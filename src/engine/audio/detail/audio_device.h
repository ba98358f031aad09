#pragma once
// What the clips and sources need of the open output; engine/audio's own.
#include <cstdint>

namespace engine::detail {

/// Counts device openings: a buffer made on an earlier device is gone.
std::uint64_t AudioDeviceGeneration();
/// An OpenAL context is current.
bool AudioHasContext();
/// Deletes every clip's OpenAL buffer (before the device closes).
void ReleaseClipBuffers();

}  // namespace engine::detail
