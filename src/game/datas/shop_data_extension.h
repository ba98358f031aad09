#pragma once
// Helpers over lists of shop items.
#include <vector>

class ShopDataExtension {
 public:
  /// A new list of the items not owned, in order.
  template <class T>
  static std::vector<T*> LockedDatas(const std::vector<T*>& list) {
    std::vector<T*> result;
    for (T* data : list) {
      if (data && !data->IsOwned()) result.push_back(data);
    }
    return result;
  }
};
