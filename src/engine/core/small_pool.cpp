/*
 * Serves small blocks from per-thread free lists indexed by size class, falling back to operator
 * new. The link to the next free block is stored inside the block itself.
 */
#include "engine/core/small_pool.h"

#include <new>

namespace engine::small_pool {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 64;

struct FreeLists {
  struct Node {
    Node* next;
  };
  Node* heads[kClasses] = {};
  ~FreeLists() {
    for (Node*& head : heads) {
      while (head) {
        Node* next = head->next;
        ::operator delete(head);
        head = next;
      }
    }
  }
};

thread_local FreeLists t_lists;

// Rounds up: 1 to 64 bytes give class 1, 65 gives 2. Class 63 ends at 4032 bytes; from 4033 on the
// heap is used.
std::size_t ClassOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes; }

}  // namespace

void* Allocate(std::size_t size) {
  const std::size_t k = ClassOf(size);
  if (!kPooled || k == 0 || k >= kClasses) return ::operator new(size);
  FreeLists::Node*& head = t_lists.heads[k];
  if (FreeLists::Node* n = head) {
    head = n->next;
    return n;
  }
  // Allocates the full class size, 128 bytes for a request of 100, so the block can later serve
  // any size of its class.
  return ::operator new(k* kClassBytes);
}

void Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  const std::size_t k = ClassOf(size);
  if (!kPooled || k == 0 || k >= kClasses) {
    ::operator delete(block);
    return;
  }
  auto* n = static_cast<FreeLists::Node*>(block);
  n->next = t_lists.heads[k];
  t_lists.heads[k] = n;
}

}  // namespace engine::small_pool
