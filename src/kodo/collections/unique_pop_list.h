#pragma once
// Draws without repetition: every element of the source comes out once, in random order, before any
// comes out again. An empty source gives the default (T{}).
#include <utility>
#include <vector>

#include "kodo/collections/list_extension.h"

namespace KodoExtension {

template <class T>
class UniquePopList {
 public:
  /// Stores the list and starts a fresh pass.
  void SetSource(std::vector<T> list) {
    source_ = std::move(list);
    clone_.clear();
  }

  T Pop() {
    if (clone_.empty()) clone_ = source_;
    return ListExtension::PopRandomElement(clone_);
  }

  const std::vector<T>& source() const { return source_; }
  /// What is left of the current pass.
  const std::vector<T>& clone() const { return clone_; }

 private:
  std::vector<T> source_;
  std::vector<T> clone_;
};

}  // namespace KodoExtension
