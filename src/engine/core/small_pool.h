#pragma once
// Recycled storage for small objects made and dropped every few frames (routine frames, tween
// drivers): 64-byte size classes up to 4 KiB, each a free list of returned blocks, per thread and
// without a lock. Larger requests go straight to the heap. A warm frame allocates nothing this way.
// Sanitizer builds skip the lists so that a block used after it was freed is still caught.
#include <cstddef>

namespace engine::small_pool {

void* Allocate(std::size_t size);
/// `size` must be the size given to Allocate.
void Free(void* block, std::size_t size) noexcept;

}  // namespace engine::small_pool
