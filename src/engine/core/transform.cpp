/*
 * Stores a local pose and derives a cached world pose from it on demand. Setters change the local
 * values and mark the subtree stale; Recompute later rebuilds the world values, parent first.
 * World setters convert into the parent's space and go through the local ones, so change detection
 * sits in one place. Watchers form an intrusive list through their own nextWatcher_, which ties a
 * watcher to one transform at a time.
 */
#include "engine/core/transform.h"

#include <cstring>

#include "engine/core/scene_object.h"

namespace engine {
namespace {

// Bit for bit: a write of what is already there is no change (a -0 over a 0 still is one).
template <class T>
bool Same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

TransformWatcher::~TransformWatcher() {
  if (watched_) watched_->Unwatch(*this);
}

// Detaches the remaining watchers, so that their destructors do not call Unwatch on a dead
// transform.
Transform::~Transform() {
  for (TransformWatcher* w = watchers_; w;) {
    TransformWatcher* next = w->nextWatcher_;
    w->watched_ = nullptr;
    w->nextWatcher_ = nullptr;
    w = next;
  }
}

void Transform::Watch(TransformWatcher& watcher) {
  if (watcher.watched_ == this) return;
  if (watcher.watched_) watcher.watched_->Unwatch(watcher);
  watcher.watched_ = this;
  watcher.nextWatcher_ = watchers_;
  watchers_ = &watcher;
  // MarkStale tells nobody when the pose is already stale, so a watcher added to a stale transform
  // would miss the next move.
  Refresh();
}

void Transform::Unwatch(TransformWatcher& watcher) {
  if (watcher.watched_ != this) return;
  // Walks the links rather than the nodes, so removing the head needs no special case.
  for (TransformWatcher** link = &watchers_; *link; link = &(*link)->nextWatcher_) {
    if (*link == &watcher) {
      *link = watcher.nextWatcher_;
      break;
    }
  }
  watcher.watched_ = nullptr;
  watcher.nextWatcher_ = nullptr;
}

void Transform::Tell(TransformWatcher::Change change) {
  for (TransformWatcher* w = watchers_; w;) {
    // Read first: a watcher may stop watching from inside.
    TransformWatcher* next = w->nextWatcher_;
    w->OnTransformChange(change);
    w = next;
  }
}

void Transform::Touch() {
  // Counted even when MarkStale returns at once because the pose was stale already.
  ++anyStamp_;
  MarkStale();
}

void Transform::MarkStale() {
  // A stale transform has only stale descendants, because Recompute refreshes the parent before
  // clearing its own flag. Several writes between two reads therefore walk the subtree once.
  if (worldStale_) return;
  worldStale_ = true;
  Tell(TransformWatcher::Change::Moved);
  for (const auto& child : sceneObject().children()) child->transform().MarkStale();
}

// Unlike MarkStale this does not stop at stale transforms: watchers further down must hear of the
// new ancestry either way.
void Transform::Reparented() {
  ++anyStamp_;
  worldStale_ = true;
  Tell(TransformWatcher::Change::Reparented);
  for (const auto& child : sceneObject().children()) child->transform().Reparented();
}

void Transform::Recompute() const {
  const Transform* p = parent();
  if (!p) {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  } else {
    p->Refresh();
    // For an unrotated parent at x 10 with scale 2, local x 1 gives world x 12.
    worldPosition_ = p->worldPosition_ + p->worldRotation_ * Vector3::Scale(p->worldScale_, localPosition_);
    // Normalising keeps rounding errors from building up along a deep chain.
    worldRotation_ = (p->worldRotation_ * localRotation_).Normalized();
    worldScale_ = Vector3::Scale(p->worldScale_, localScale_);
  }
  worldVersion_ = ++versions_;
  worldStale_ = false;
}

// Writers that pose something every frame (riders, tweens) often write what is there already: such a
// write marks nothing stale and tells no watcher.
void Transform::SetLocalPosition(Vector3 p) {
  if (Same(p, localPosition_)) return;
  localPosition_ = p;
  Touch();
}

void Transform::SetLocalRotation(Quaternion q) {
  // Most writers pass unit rotations already (tweens, the rider's pose): normalising those would
  // change nothing but cost a root and four divisions.
  const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  // The test is on the squared length, so lengths within about one millionth of 1 pass unchanged.
  const Quaternion stored = (n > 1 - 2e-6f && n < 1 + 2e-6f) ? q : q.Normalized();
  // Compares the stored form, not the argument: writing w = 2 with x, y, z zero stores w = 1, and
  // writing it again is then seen as no change.
  if (Same(stored, localRotation_)) return;
  localRotation_ = stored;
  Touch();
}

void Transform::SetLocalScale(Vector3 s) {
  if (Same(s, localScale_)) return;
  localScale_ = s;
  Touch();
}

Transform* Transform::parent() const {
  SceneObject* p = sceneObject().parent();
  return p ? &p->transform() : nullptr;
}

void Transform::GetWorldPose(Vector3& position, Quaternion& rotation, Vector3& scale) const {
  Refresh();
  position = worldPosition_;
  rotation = worldRotation_;
  scale = worldScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  Refresh();
  return worldPosition_ + worldRotation_ * Vector3::Scale(worldScale_, local);
}

// Gives 0 for a scale that is practically zero, so a flattened axis yields coordinate 0 instead of
// infinity or NaN.
static float SafeInverse(float v) { return (v > -1e-8f && v < 1e-8f) ? 0.0f : 1.0f / v; }

// Undoes TransformPoint in reverse order: translation, rotation, then scale. World x 12 under an
// unrotated parent at 10 with scale 2 gives 1.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Refresh();
  const Vector3 s = worldScale_;
  const Vector3 local = Quaternion::Inverse(worldRotation_) * (world - worldPosition_);
  return {local.x * SafeInverse(s.x), local.y * SafeInverse(s.y), local.z * SafeInverse(s.z)};
}

void Transform::SetPosition(Vector3 p) {
  const Transform* par = parent();
  SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
  const Transform* par = parent();
  SetLocalRotation(par ? Quaternion::Inverse(par->rotation()) * q : q);
}

// The second write finds the pose already stale, so watchers hear of one move unless one of them
// reads the world pose in between.
void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
  const Vector3 dir = worldTarget - position();
  // Within a millionth of a unit there is no usable direction, so the rotation is kept.
  if (dir.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, up));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  // The world pose has to be read before the move, since afterwards these calls would answer for
  // the new parent.
  const Vector3 pos = position();
  const Quaternion rot = rotation();
  const Vector3 scale = lossyScale();
  sceneObject().SetParentInternal(newParent ? &newParent->sceneObject() : nullptr, -1);
  if (parent() != newParent) return;  // refused
  if (worldPositionStays) {
    SetPosition(pos);
    SetRotation(rot);
    const Vector3 ps = newParent ? newParent->lossyScale() : Vector3::One();
    // A world scale of 4 under a parent scale of 2 becomes a local 2. Axes are divided separately,
    // so under a rotated, unevenly scaled parent the visible shape may still differ.
    SetLocalScale({scale.x * SafeInverse(ps.x), scale.y * SafeInverse(ps.y), scale.z * SafeInverse(ps.z)});
  }
}

int Transform::childCount() const { return static_cast<int>(sceneObject().children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& c = sceneObject().children();
  if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
  return &c[static_cast<std::size_t>(index)]->transform();
}

// Follows child names separated by slashes, so "Arm/Hand" looks for Hand under the child Arm.
// Inactive children count too. The first child of a given name is taken with no going back: if
// that Arm has no Hand, the result is null even when a second Arm has one.
Transform* Transform::Find(const std::string& path) const {
  const Transform* t = this;
  std::size_t start = 0;
  while (t && start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (const auto& child : t->sceneObject().children()) {
      if (child->name() == part) {
        next = &child->transform();
        break;
      }
    }
    t = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(t == this ? nullptr : t);
}

Transform* Transform::root() const { return &sceneObject().root()->transform(); }

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent()) {
    if (t == &other) return true;
  }
  return false;
}

// A root reports 0, whatever its place among the scene's roots.
int Transform::GetSiblingIndex() const {
  const SceneObject* p = sceneObject().parent();
  if (!p) return 0;
  const auto& list = p->children();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == &sceneObject()) return static_cast<int>(i);
  }
  return 0;
}

// Does nothing for roots. The target is the index after the move: in A, B, C, D, moving A to 2
// gives B, C, A, D. World poses do not depend on sibling order, so nothing is marked stale.
void Transform::SetSiblingIndex(int index) {
  SceneObject* p = sceneObject().parent();
  if (!p) return;
  auto& list = p->children_;
  const int from = GetSiblingIndex();
  const int last = static_cast<int>(list.size()) - 1;
  const int to = index < 0 ? 0 : (index > last ? last : index);
  if (from == to) return;
  auto owned = std::move(list[static_cast<std::size_t>(from)]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(owned));
}

// The huge index is clamped to the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

}  // namespace engine
