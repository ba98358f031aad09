#pragma once
// Weighted draws: an entry with weight w >= 1 is drawn with probability w / (sum of such weights).
// When no entry reaches 1 the weights are ignored and every entry is equally likely.
#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace KodoExtension {

template <class T>
struct WeightData {
  T Data{};
  int Weight = 0;
};

template <class T>
class WeightRandomer {
 public:
  void AddItem(T data, int weight) { items_.push_back(WeightData<T>{std::move(data), weight}); }

  const std::vector<WeightData<T>>& items() const { return items_; }
  std::vector<WeightData<T>>& items() { return items_; }

  /// A drawn entry's data; T{} (with a logged error) when there are no entries.
  T GetRandomItem() const {
    if (items_.empty()) {
      engine::Log::Error("WeightRandomer::GetRandomItem: no entries to draw from; returning the default");
      return T{};
    }
    std::vector<const WeightData<T>*> weighted;
    std::int64_t total = 0;
    for (const WeightData<T>& item : items_) {
      if (item.Weight >= 1) {
        weighted.push_back(&item);
        total += item.Weight;
      }
    }
    if (weighted.empty()) return items_[static_cast<std::size_t>(engine::Random::Range(0, Count()))].Data;
    if (total > INT_MAX) {
      engine::Log::Error("WeightRandomer::GetRandomItem: weights add up to " + std::to_string(total) +
                         ", more than an int holds; drawing without weights");
      return weighted[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(weighted.size())))]
          ->Data;
    }
    const int r = engine::Random::Range(0, static_cast<int>(total));
    int sum = 0;
    for (const WeightData<T>* item : weighted) {
      sum += item->Weight;
      if (sum > r) return item->Data;
    }
    return weighted.back()->Data;  // unreachable: the running sum ends at total > r
  }

 private:
  int Count() const { return static_cast<int>(items_.size()); }

  std::vector<WeightData<T>> items_;
};

}  // namespace KodoExtension
