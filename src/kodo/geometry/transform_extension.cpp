/*
 * Changes single coordinates of a transform, gathers and finds transforms, and turns a character
 * toward a point. The setters read a whole vector, replace one component through With and write
 * the vector back. The searches share two walks, one that stops at the first match and one that
 * collects every match, and differ only in the test they pass in. The look methods all end in one
 * rotation that ignores height.
 */
#include "kodo/geometry/transform_extension.h"

#include <deque>
#include <functional>

#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/navigation_world.h"

namespace KodoExtension {

namespace {

using engine::Transform;
using engine::Vector3;

// Works on a copy, so the result has to be written back by the caller. Axis 0 is x, 1 is y and any
// other value z: With({1, 2, 3}, 1, 9) gives {1, 9, 3}.
Vector3 With(Vector3 v, int axis, float value) {
  (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
  return v;
}

using Match = std::function<bool(const Transform&)>;

// The queue keeps the walk level by level: the children of a tested transform go to the back,
// behind the rest of its own level. The shallowest match therefore wins, and a direct child is
// found before a grandchild of the same name, even one under an earlier child. Seeding the queue
// with the children of root keeps root itself out of the search.
Transform* FirstBreadthFirst(const Transform& root, const Match& match) {
  std::deque<Transform*> open;
  for (int i = 0; i < root.childCount(); ++i) open.push_back(root.GetChild(i));
  while (!open.empty()) {
    Transform* t = open.front();
    open.pop_front();
    if (match(*t)) return t;
    for (int i = 0; i < t->childCount(); ++i) open.push_back(t->GetChild(i));
  }
  return nullptr;
}

// A child is tested before its subtree is entered, so with A holding A1 and followed by B the
// order is A, A1, B. A match does not stop the descent, so matches nested inside matches are
// listed too. Results are appended to out, and the recursion goes as deep as the hierarchy.
void AllDepthFirst(const Transform& root, const Match& match, std::vector<Transform*>& out) {
  for (int i = 0; i < root.childCount(); ++i) {
    Transform* child = root.GetChild(i);
    if (match(*child)) out.push_back(child);
    AllDepthFirst(*child, match, out);
  }
}

std::vector<Transform*> AllDepthFirst(const Transform& root, const Match& match) {
  std::vector<Transform*> out;
  AllDepthFirst(root, match, out);
  return out;
}

// The whole name must be equal, including case.
bool NameIs(const Transform& t, const std::string& name) { return t.sceneObject().name() == name; }
// Case-sensitive; an empty text is found in every name, so it matches each descendant.
bool NameHas(const Transform& t, const std::string& text) {
  return t.sceneObject().name().find(text) != std::string::npos;
}
bool TagIs(const Transform& t, const std::string& tag) { return t.sceneObject().CompareTag(tag); }

}  // namespace

// World space, whereas the local setters further down write relative to the parent. Each call
// reads and writes the full vector.
void TransformExtension::SetPositionX(Transform& trans, float value) {
  trans.SetPosition(With(trans.position(), 0, value));
}
void TransformExtension::SetPositionY(Transform& trans, float value) {
  trans.SetPosition(With(trans.position(), 1, value));
}
void TransformExtension::SetPositionZ(Transform& trans, float value) {
  trans.SetPosition(With(trans.position(), 2, value));
}
void TransformExtension::SetLocalPositionX(Transform& trans, float value) {
  trans.SetLocalPosition(With(trans.localPosition(), 0, value));
}
void TransformExtension::SetLocalPositionY(Transform& trans, float value) {
  trans.SetLocalPosition(With(trans.localPosition(), 1, value));
}
void TransformExtension::SetLocalPositionZ(Transform& trans, float value) {
  trans.SetLocalPosition(With(trans.localPosition(), 2, value));
}
void TransformExtension::SetLocalScaleX(Transform& trans, float value) {
  trans.SetLocalScale(With(trans.localScale(), 0, value));
}
void TransformExtension::SetLocalScaleY(Transform& trans, float value) {
  trans.SetLocalScale(With(trans.localScale(), 1, value));
}
void TransformExtension::SetLocalScaleZ(Transform& trans, float value) {
  trans.SetLocalScale(With(trans.localScale(), 2, value));
}
void TransformExtension::SetEulerAngleX(Transform& trans, float degrees) {
  trans.SetEulerAngles(With(trans.eulerAngles(), 0, degrees));
}
void TransformExtension::SetEulerAngleY(Transform& trans, float degrees) {
  trans.SetEulerAngles(With(trans.eulerAngles(), 1, degrees));
}
void TransformExtension::SetEulerAngleZ(Transform& trans, float degrees) {
  trans.SetEulerAngles(With(trans.eulerAngles(), 2, degrees));
}
void TransformExtension::SetLocalEulerAngleX(Transform& trans, float degrees) {
  trans.SetLocalEulerAngles(With(trans.localEulerAngles(), 0, degrees));
}
void TransformExtension::SetLocalEulerAngleY(Transform& trans, float degrees) {
  trans.SetLocalEulerAngles(With(trans.localEulerAngles(), 1, degrees));
}
void TransformExtension::SetLocalEulerAngleZ(Transform& trans, float degrees) {
  trans.SetLocalEulerAngles(With(trans.localEulerAngles(), 2, degrees));
}

// Comparing squares avoids a square root: a range of 3 accepts squared distances up to 9. Squaring
// drops the sign, so range is expected to be 0 or more.
bool TransformExtension::IsInRange(const Transform& transform, Vector3 target, float range) {
  return Vector3::SqrDistance(transform.position(), target) <= range * range;
}

std::vector<Transform*> TransformExtension::ToTransforms(const std::vector<engine::SceneObject*>& objects) {
  std::vector<Transform*> out;
  for (engine::SceneObject* o : objects) {
    // Skipped nulls leave no gap, so the result can be shorter than the input and its indices need
    // not line up with it.
    if (o) out.push_back(&o->transform());
  }
  return out;
}

std::vector<Transform*> TransformExtension::ToTransforms(
    const std::vector<engine::Ref<engine::SceneObject>>& objects) {
  std::vector<Transform*> out;
  for (const auto& ref : objects) {
    // The Ref is resolved once and that same pointer is both tested and used.
    if (engine::SceneObject* o = ref.Get()) out.push_back(&o->transform());
  }
  return out;
}

// The pointers are copied up front, so children can be moved to another parent while the result is
// walked without upsetting the loop.
std::vector<Transform*> TransformExtension::ChildsList(const Transform& transform) {
  std::vector<Transform*> out;
  out.reserve(static_cast<std::size_t>(transform.childCount()));
  for (int i = 0; i < transform.childCount(); ++i) out.push_back(transform.GetChild(i));
  return out;
}

std::queue<Transform*> TransformExtension::ChildsQueue(const Transform& transform) {
  std::queue<Transform*> out;
  for (int i = 0; i < transform.childCount(); ++i) out.push(transform.GetChild(i));
  return out;
}

Transform* TransformExtension::FindObjectByName(const Transform& transform, const std::string& name) {
  // The test holds name by reference, which works because the search finishes before this call
  // returns. The other searches below rely on the same thing.
  return FirstBreadthFirst(transform, [&name](const Transform& t) { return NameIs(t, name); });
}

Transform* TransformExtension::FindObjectByNameContain(const Transform& transform, const std::string& name) {
  return FirstBreadthFirst(transform, [&name](const Transform& t) { return NameHas(t, name); });
}

Transform* TransformExtension::FindObjectWithTag(const Transform& transform, const std::string& tag) {
  return FirstBreadthFirst(transform, [&tag](const Transform& t) { return TagIs(t, tag); });
}

std::vector<Transform*> TransformExtension::FindObjectsByName(const Transform& transform,
                                                              const std::string& name) {
  return AllDepthFirst(transform, [&name](const Transform& t) { return NameIs(t, name); });
}

std::vector<Transform*> TransformExtension::FindObjectsByNameContain(const Transform& transform,
                                                                     const std::string& name) {
  return AllDepthFirst(transform, [&name](const Transform& t) { return NameHas(t, name); });
}

std::vector<Transform*> TransformExtension::FindObjectsByNameContain(const Transform& transform,
                                                                     const std::vector<std::string>& names) {
  // The test stops at the first text that fits, so a name containing two of them still yields one
  // entry. An empty list of names matches nothing.
  return AllDepthFirst(transform, [&names](const Transform& t) {
    for (const std::string& text : names) {
      if (NameHas(t, text)) return true;
    }
    return false;
  });
}

std::vector<engine::SceneObject*> TransformExtension::FindObjectsWithTag(const Transform& transform,
                                                                         const std::string& tag) {
  std::vector<engine::SceneObject*> out;
  // Maps the transforms one to one, so the order is that of FindTransformsWithTag.
  for (Transform* t : FindTransformsWithTag(transform, tag)) out.push_back(&t->sceneObject());
  return out;
}

std::vector<Transform*> TransformExtension::FindTransformsWithTag(const Transform& transform,
                                                                  const std::string& tag) {
  return AllDepthFirst(transform, [&tag](const Transform& t) { return TagIs(t, tag); });
}

// The height difference is replaced by 0 to keep the character upright: from (1, 0, 1) toward (4,
// 5, 5) the direction is (3, 0, 4).
engine::Quaternion TransformExtension::GetCharacterLookRotation(const Transform& transform, Vector3 target) {
  const Vector3 from = transform.position();
  return engine::Quaternion::LookRotation({target.x - from.x, 0, target.z - from.z}, Vector3::Up());
}

engine::Quaternion TransformExtension::GetCharacterLookRotation(const Transform& transform,
                                                                const Transform& target) {
  return GetCharacterLookRotation(transform, target.position());
}

// Replaces the whole world rotation at once, so any earlier pitch or roll is lost along with the
// old yaw.
void TransformExtension::CharacterLook(Transform& transform, Vector3 target) {
  transform.SetRotation(GetCharacterLookRotation(transform, target));
}

void TransformExtension::CharacterLook(Transform& transform, const Transform& target) {
  CharacterLook(transform, target.position());
}

// Unlike the method of the same name in NavigationExtension, this one does not move its ends onto
// the walkable area first, so the two can differ for the same points. The static path is shared by
// all calls, so they must not overlap on different threads.
float TransformExtension::TotalPathMagnitude(const Transform& target, Vector3 destination) {
  const engine::NavigationWorld* world = engine::NavigationWorld::Current();
  // Reused: bots measure paths every few frames.
  static engine::NavPath path;
  if (!world || !world->FindPath(target.position(), destination, engine::kNavAllAreas, path)) return 0;
  return engine::PathLength(path.corners);
}

}  // namespace KodoExtension
