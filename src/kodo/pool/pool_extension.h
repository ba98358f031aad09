#pragma once
// Recycling whole lists of pooled objects.
#include <type_traits>

#include "engine/core/object.h"
#include "kodo/pool/recyclable_object.h"

namespace KodoExtension {

class PoolExtension {
 public:
  /// Recycles every element in list order, then empties the list. Elements are RecyclableObject
  /// pointers or Refs; null ones (or Refs to destroyed objects) are skipped.
  template <class List>
  static void Recyle(List& list) {
    for (auto& element : list) {
      if (RecyclableObject* o = Pointer(element)) o->Recycle();
    }
    list.clear();
  }

 private:
  template <class T>
  static RecyclableObject* Pointer(T* element) {
    return element;
  }
  template <class T>
  static RecyclableObject* Pointer(const engine::Ref<T>& element) {
    return element.Get();
  }
};

}  // namespace KodoExtension
