#pragma once
// Operations on lists of components (T* with T an engine::Object, usually an engine::Component).
// Elements are compared by instance id, not by value; a null element only matches null. Distances are
// squared, between the elements' world positions. The pointers are not owned.
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"

namespace KodoExtension {

class ComponentExtension {
 public:
  static bool SameID(const engine::Object* a, const engine::Object* b) { return IdOf(a) == IdOf(b); }

  template <class Range, class U>
  static bool ContainComponent(const Range& sequence, const U* item) {
    for (const auto* element : sequence) {
      if (SameID(element, item)) return true;
    }
    return false;
  }

  template <class T>
  static void AddUniqueComponent(std::vector<T*>& list, T* item) {
    if (!ContainComponent(list, item)) list.push_back(item);
  }

  /// Removes every element that is the same object as `item`.
  template <class T, class U>
  static void RemoveComponent(std::vector<T*>& list, const U* item) {
    RemoveComponent(list, IdOf(item));
  }
  template <class T>
  static void RemoveComponent(std::vector<T*>& list, engine::InstanceId instanceID) {
    std::erase_if(list, [instanceID](const T* element) { return IdOf(element) == instanceID; });
  }

  /// The first element that is the same object as `item`, or nullptr.
  template <class T, class U>
  static T* FindComponent(const std::vector<T*>& list, const U* item) {
    for (T* element : list) {
      if (SameID(element, item)) return element;
    }
    return nullptr;
  }

  /// Removes and returns the first element that is the same object as `item`. An item that is not in the
  /// list is logged and gives nullptr.
  template <class T, class U>
  static T* PopComponent(std::vector<T*>& list, const U* item) {
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (SameID(*it, item)) {
        T* element = *it;
        list.erase(it);
        return element;
      }
    }
    engine::Log::Error("ComponentExtension::PopComponent: object " + std::to_string(IdOf(item)) +
                       " is not in the list");
    return nullptr;
  }

  /// The closest element (the earliest on a tie), or nullptr for a list without elements.
  template <class T>
  static T* GetNearest(const std::vector<T*>& list, engine::Vector3 position) {
    return GetBestByDistance(list, position, [](float candidate, float best) { return candidate < best; });
  }

  /// The farthest element (the earliest on a tie), or nullptr for a list without elements.
  template <class T>
  static T* GetFurthest(const std::vector<T*>& list, engine::Vector3 position) {
    return GetBestByDistance(list, position, [](float candidate, float best) { return candidate > best; });
  }

  /// Starts with the first element and replaces the best by each later one for which
  /// `predicate(candidateSqrDistance, bestSqrDistance)` answers true. Null elements are skipped.
  template <class T, class Predicate>
  static T* GetBestByDistance(const std::vector<T*>& list, engine::Vector3 position, Predicate&& predicate) {
    static_assert(std::is_base_of_v<engine::Component, T>, "distances need components");
    T* best = nullptr;
    float bestDistance = 0;
    for (T* element : list) {
      if (!element) continue;
      const float distance = engine::Vector3::SqrDistance(element->transform().position(), position);
      if (!best || predicate(distance, bestDistance)) {
        best = element;
        bestDistance = distance;
      }
    }
    return best;
  }

  /// The elements' transforms, in order (nullptr for a null element).
  template <class T>
  static std::vector<engine::Transform*> ToTransforms(const std::vector<T*>& list) {
    static_assert(std::is_base_of_v<engine::Component, T>, "transforms belong to components");
    std::vector<engine::Transform*> transforms;
    transforms.reserve(list.size());
    for (T* element : list) transforms.push_back(element ? &element->transform() : nullptr);
    return transforms;
  }

 private:
  static engine::InstanceId IdOf(const engine::Object* object) {
    return object ? object->GetInstanceID() : 0;
  }
};

}  // namespace KodoExtension
