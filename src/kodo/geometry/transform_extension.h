#pragma once
// Operations on transforms: single-coordinate setters, distance filters, child searches and the
// horizontal look of a character. Lists hold raw pointers or Refs to components (a Transform is one);
// null pointers and Refs to destroyed objects are skipped. Distances are squared, in metres², between
// world positions. Nothing returned is owned by the caller.
#include <queue>
#include <ranges>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "kodo/collections/component_extension.h"

namespace KodoExtension {

class TransformExtension {
 public:
  static void SetPositionX(engine::Transform& trans, float value);
  static void SetPositionY(engine::Transform& trans, float value);
  static void SetPositionZ(engine::Transform& trans, float value);
  static void SetLocalPositionX(engine::Transform& trans, float value);
  static void SetLocalPositionY(engine::Transform& trans, float value);
  static void SetLocalPositionZ(engine::Transform& trans, float value);
  static void SetLocalScaleX(engine::Transform& trans, float value);
  static void SetLocalScaleY(engine::Transform& trans, float value);
  static void SetLocalScaleZ(engine::Transform& trans, float value);
  /// Degrees; the other two angles are kept as the transform reads them back.
  static void SetEulerAngleX(engine::Transform& trans, float degrees);
  static void SetEulerAngleY(engine::Transform& trans, float degrees);
  static void SetEulerAngleZ(engine::Transform& trans, float degrees);
  static void SetLocalEulerAngleX(engine::Transform& trans, float degrees);
  static void SetLocalEulerAngleY(engine::Transform& trans, float degrees);
  static void SetLocalEulerAngleZ(engine::Transform& trans, float degrees);

  /// Within `range` metres of `target`, the limit included.
  static bool IsInRange(const engine::Transform& transform, engine::Vector3 target, float range);

  /// Those strictly farther than `minDistance` and strictly nearer than `maxDistance`, in order.
  template <class Range>
  static auto InRange(const Range& transforms, engine::Vector3 position, float minDistance,
                      float maxDistance) {
    const float min2 = minDistance * minDistance, max2 = maxDistance * maxDistance;
    return Filter(transforms, position, [min2, max2](float d2) { return min2 < d2 && d2 < max2; });
  }

  /// Those strictly farther than `distance`, in order.
  template <class Range>
  static auto OutRange(const Range& transforms, engine::Vector3 position, float distance) {
    const float limit2 = distance * distance;
    return Filter(transforms, position, [limit2](float d2) { return d2 > limit2; });
  }

  /// The closest element; the earliest wins a tie; nullptr when there is none.
  template <class T>
  static T* Nearest(const std::vector<T*>& sequence, engine::Vector3 target) {
    return ComponentExtension::GetNearest(sequence, target);
  }
  /// The farthest element; the earliest wins a tie; nullptr when there is none.
  template <class T>
  static T* Furthest(const std::vector<T*>& sequence, engine::Vector3 target) {
    return ComponentExtension::GetFurthest(sequence, target);
  }

  /// World positions of the live elements, in order.
  template <class Range>
  static std::vector<engine::Vector3> ToVectors(const Range& transforms) {
    std::vector<engine::Vector3> out;
    for (const auto& element : transforms) {
      if (const auto* live = Live(element)) out.push_back(live->transform().position());
    }
    return out;
  }

  /// Transforms of the live scene objects, in order.
  static std::vector<engine::Transform*> ToTransforms(const std::vector<engine::SceneObject*>& objects);
  static std::vector<engine::Transform*> ToTransforms(
      const std::vector<engine::Ref<engine::SceneObject>>& objects);
  /// A lazy view of each component's transform; the sequence must outlive the view unless moved in.
  template <class Range>
  requires std::is_base_of_v<engine::Component,
                             std::remove_pointer_t<std::ranges::range_value_t<std::remove_cvref_t<Range>>>>
  static auto ToTransforms(Range&& sequence) {
    return std::forward<Range>(sequence) |
           std::views::transform([](auto* component) { return &component->transform(); });
  }

  /// Direct children in order.
  static std::vector<engine::Transform*> ChildsList(const engine::Transform& transform);
  static std::queue<engine::Transform*> ChildsQueue(const engine::Transform& transform);

  // Breadth-first over the descendants (not `transform` itself); nullptr when none matches.
  static engine::Transform* FindObjectByName(const engine::Transform& transform, const std::string& name);
  static engine::Transform* FindObjectByNameContain(const engine::Transform& transform,
                                                    const std::string& name);
  static engine::Transform* FindObjectWithTag(const engine::Transform& transform, const std::string& tag);

  // Depth-first over the descendants: a child, then its own subtree, then the next child.
  static std::vector<engine::Transform*> FindObjectsByName(const engine::Transform& transform,
                                                           const std::string& name);
  static std::vector<engine::Transform*> FindObjectsByNameContain(const engine::Transform& transform,
                                                                  const std::string& name);
  /// A descendant whose name contains any of `names`, listed once.
  static std::vector<engine::Transform*> FindObjectsByNameContain(const engine::Transform& transform,
                                                                  const std::vector<std::string>& names);
  static std::vector<engine::SceneObject*> FindObjectsWithTag(const engine::Transform& transform,
                                                              const std::string& tag);
  static std::vector<engine::Transform*> FindTransformsWithTag(const engine::Transform& transform,
                                                               const std::string& tag);

  /// Yaw-only rotation from the transform toward the target, about the world up axis; identity when
  /// the target is straight above or below.
  static engine::Quaternion GetCharacterLookRotation(const engine::Transform& transform,
                                                     engine::Vector3 target);
  static engine::Quaternion GetCharacterLookRotation(const engine::Transform& transform,
                                                     const engine::Transform& target);
  static void CharacterLook(engine::Transform& transform, engine::Vector3 target);
  static void CharacterLook(engine::Transform& transform, const engine::Transform& target);

  /// Length of the navigation path over every area from the transform to `destination` (the sum of the
  /// distances between its corners, up to where it stops short); 0 without a path of two corners.
  static float TotalPathMagnitude(const engine::Transform& target, engine::Vector3 destination);

 private:
  template <class T>
  static T* Live(T* element) {
    return element;
  }
  template <class T>
  static T* Live(const engine::Ref<T>& element) {
    return element.Get();
  }

  template <class Range, class Keep>
  static auto Filter(const Range& transforms, engine::Vector3 position, Keep keep) {
    using Element = decltype(Live(*std::ranges::begin(transforms)));
    std::vector<Element> out;
    for (const auto& element : transforms) {
      Element live = Live(element);
      if (live && keep(engine::Vector3::SqrDistance(live->transform().position(), position))) {
        out.push_back(live);
      }
    }
    return out;
  }
};

}  // namespace KodoExtension
