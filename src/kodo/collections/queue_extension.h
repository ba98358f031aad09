#pragma once
// Operations on queues (std::deque used front to back).
#include <deque>
#include <utility>

namespace KodoExtension {

class QueueExtension {
 public:
  /// Moves every element of `addQueue`, in order, to the end of `queue`; `addQueue` ends empty.
  /// Passing the same queue twice changes nothing.
  template <class T, class A>
  static void AddRange(std::deque<T, A>& queue, std::deque<T, A>& addQueue) {
    if (&queue == &addQueue) return;
    while (!addQueue.empty()) {
      queue.push_back(std::move(addQueue.front()));
      addQueue.pop_front();
    }
  }
};

}  // namespace KodoExtension
