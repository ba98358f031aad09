#pragma once
// Generic operations on lists (std::vector), queues (std::deque) and dictionaries (std::map or
// std::unordered_map). "Default" is T{} (nullptr for pointers). Random draws come from engine::Random.
// Elements are copied, so lists of pointers share the pointed-to objects.
#include <algorithm>
#include <cstddef>
#include <deque>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace KodoExtension {

class ListExtension {
 public:
  template <class T>
  static std::vector<T> Clone(const std::vector<T>& list) {
    return list;
  }

  /// A uniform index in [0, size); 0 for an empty list.
  template <class T>
  static int RandomIndex(const std::vector<T>& list) {
    return engine::Random::Range(0, Count(list));
  }

  template <class T>
  static T RandomElement(const std::vector<T>& list) {
    if (list.empty()) return T{};
    return list[static_cast<std::size_t>(RandomIndex(list))];
  }

  /// Removes the drawn element; the others keep their order.
  template <class T>
  static T PopRandomElement(std::vector<T>& list) {
    if (list.empty()) return T{};
    const auto index = static_cast<std::ptrdiff_t>(RandomIndex(list));
    T element = std::move(list[static_cast<std::size_t>(index)]);
    list.erase(list.begin() + index);
    return element;
  }

  /// `count` draws without repetition inside one pass through the list. Without `allowRepeat` the
  /// result stops after one pass (at most size elements); with it a fresh pass starts each time the
  /// list has been used up.
  template <class T>
  static std::vector<T> RandomElements(const std::vector<T>& list, int count, bool allowRepeat) {
    std::vector<T> pool = list;
    std::vector<T> result;
    if (pool.empty()) return result;
    result.reserve(static_cast<std::size_t>(std::max(0, count)));
    while (count > 0) {
      result.push_back(PopRandomElement(pool));
      --count;
      if (pool.empty()) {
        if (!allowRepeat) break;
        pool = list;
      }
    }
    return result;
  }

  /// The elements in random order, in a new list; `list` is left unchanged.
  template <class T>
  static std::vector<T> Mix(const std::vector<T>& list) {
    std::vector<T> pool = list;
    std::vector<T> result;
    result.reserve(pool.size());
    while (!pool.empty()) result.push_back(PopRandomElement(pool));
    return result;
  }

  /// The element at `index` clamped into the list; default for an empty list.
  template <class T>
  static T GetElementClamp(const std::vector<T>& list, int index) {
    if (list.empty()) return T{};
    return list[static_cast<std::size_t>(std::clamp(index, 0, LastIndex(list)))];
  }

  template <class T>
  static T FirstElement(const std::vector<T>& list) {
    return list.empty() ? T{} : list.front();
  }
  template <class T>
  static T LastElement(const std::vector<T>& list) {
    return list.empty() ? T{} : list.back();
  }
  template <class T>
  static T PopFirstElement(std::vector<T>& list) {
    if (list.empty()) return T{};
    T element = std::move(list.front());
    list.erase(list.begin());
    return element;
  }
  template <class T>
  static T PopLastElement(std::vector<T>& list) {
    if (list.empty()) return T{};
    T element = std::move(list.back());
    list.pop_back();
    return element;
  }

  /// size - 1 (-1 for an empty list).
  template <class T>
  static int LastIndex(const std::vector<T>& list) {
    return Count(list) - 1;
  }

  /// Exchanges two elements. An index outside the list is logged and nothing changes.
  template <class T>
  static void Swap(std::vector<T>& list, int indexA, int indexB) {
    const int n = Count(list);
    if (indexA < 0 || indexA >= n || indexB < 0 || indexB >= n) {
      engine::Log::Error("ListExtension::Swap: index " + std::to_string(indexA) + " or " +
                         std::to_string(indexB) + " is outside a list of " + std::to_string(n));
      return;
    }
    using std::swap;
    swap(list[static_cast<std::size_t>(indexA)], list[static_cast<std::size_t>(indexB)]);
  }

  /// Appends every element of `additionList` in order (the same list doubles itself).
  template <class T>
  static void Add(std::vector<T>& list, const std::vector<T>& additionList) {
    const std::size_t n = additionList.size();
    list.reserve(list.size() + n);
    // By index after reserving: `additionList` may be `list` itself.
    for (std::size_t i = 0; i < n; ++i) list.push_back(additionList[i]);
  }

  template <class T>
  static std::deque<T> ToQueue(const std::vector<T>& list) {
    return std::deque<T>(list.begin(), list.end());
  }

  /// The queue's elements front to back; the queue is not changed.
  template <class T, class A>
  static std::vector<T> ValueList(const std::deque<T, A>& queue) {
    return std::vector<T>(queue.begin(), queue.end());
  }

  /// The dictionary's values in its own iteration order (key order for std::map).
  template <class Map>
  requires requires { typename Map::mapped_type; }
  static std::vector<typename Map::mapped_type> ValueList(const Map& dictionary) {
    std::vector<typename Map::mapped_type> values;
    values.reserve(dictionary.size());
    for (const auto& entry : dictionary) values.push_back(entry.second);
    return values;
  }

  template <class Map>
  requires requires { typename Map::key_type; }
  static std::unordered_set<typename Map::key_type> KeyHashset(const Map& dictionary) {
    std::unordered_set<typename Map::key_type> keys;
    keys.reserve(dictionary.size());
    for (const auto& entry : dictionary) keys.insert(entry.first);
    return keys;
  }

 private:
  template <class T>
  static int Count(const std::vector<T>& list) {
    return static_cast<int>(list.size());
  }
};

}  // namespace KodoExtension
