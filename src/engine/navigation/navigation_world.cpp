/*
 * Owns the navigation mesh of a runtime and the Detour crowd that walks on it. Surfaces, links,
 * obstacles and agents register here. A rebuild first copies colliders, links and carving
 * obstacles into plain input, then lets Recast work on that copy, here or on a worker thread, and
 * finally swaps the new mesh in and puts the agents back. A surface's or link's piece number ties
 * it to its part of the mesh, so it can be switched on and off without a rebuild. Step runs with
 * the physics step: it hands agent settings to the crowd, updates it, then writes positions,
 * turns, link crossings and arrivals back.
 */
#include "engine/navigation/navigation_world.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <thread>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_builder.h"
#include "engine/navigation/nav_mesh_link.h"
#include "engine/navigation/nav_mesh_modifier.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// The crowd holds a fixed table of query filters and an agent refers to one by index, so agents
// with equal area masks share a slot.
constexpr int kFilterSlots = DT_CROWD_MAX_QUERY_FILTER_TYPE;
// The crowd sizes its neighbour grid by the largest agent it expects.
constexpr float kCrowdMaxAgentRadius = 2.0f;
// How far from a point its mesh point may lie: an agent's transform, a destination, a warp.
constexpr Vector3 kPlaceExtents{2.0f, 4.0f, 2.0f};
// A destination counts as reached this close even with no stopping distance: the crowd's own
// slow-down only approaches it.
constexpr float kArrivalSlack = 0.05f;
// Separation of an agent that gives way, and of agents of equal importance.
constexpr float kGiveWaySeparation = 4.0f;
constexpr float kSharedSeparation = 1.0f;
// Flags every agent keeps. Step adds separation and obstacle avoidance on top, depending on the
// neighbours.
constexpr unsigned char kSteering =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

// Detour takes points as three consecutive floats, so this relies on x, y and z lying next to each
// other in Vector3.
const float* F(const Vector3& v) { return &v.x; }
float* F(Vector3& v) { return &v.x; }
Vector3 V(const float* p) { return {p[0], p[1], p[2]}; }

// Climbs from the object to its root and puts each parent's name in front: a lamp in a room in a
// house gives house/room/lamp.
std::string PathOf(const SceneObject& o) {
  std::string path = o.name();
  for (const SceneObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

std::string Text(Vector3 v) {
  // %g prints at most 12 characters for a float, as in -1.17549e-38, so three of them with
  // punctuation fit well within 96.
  char text[96];
  std::snprintf(text, sizeof text, "(%g, %g, %g)", static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z));
  return text;
}

bool Inside(const NavMeshSurface& s, Vector3 world) {
  const Vector3 local = s.transform().InverseTransformPoint(world) - s.center;
  return std::abs(local.x) <= std::abs(s.size.x) * 0.5f && std::abs(local.y) <= std::abs(s.size.y) * 0.5f &&
         std::abs(local.z) <= std::abs(s.size.z) * 0.5f;
}

// What the gather looks for in a component, found once per class: a failed dynamic_cast through a
// deep class tree, for each of the scene's thousands of components, was most of the gather's frame.
class ComponentKinds {
 public:
  // Bits, not plain values, because one class can answer to more than one of the casts.
  enum : std::uint8_t { kCollider = 1, kBody = 2, kModifier = 4 };
  std::uint8_t Of(const Component& c) {
    // typeid of the reference gives the component's actual class, so the three casts run just for
    // the first component of that class and later ones cost a hash lookup.
    const auto [it, added] = kinds_.try_emplace(&typeid(c), std::uint8_t{0});
    if (added) {
      it->second = static_cast<std::uint8_t>((dynamic_cast<const Collider*>(&c) ? kCollider : 0) |
                                             (dynamic_cast<const Rigidbody*>(&c) ? kBody : 0) |
                                             (dynamic_cast<const NavMeshModifier*>(&c) ? kModifier : 0));
    }
    return it->second;
  }

 private:
  std::unordered_map<const std::type_info*, std::uint8_t> kinds_;
};

// The colliders of the active scene, in the order FindObjectsOfType<Collider> gives them.
void ActiveColliders(const Scene& scene, ComponentKinds& kinds, std::vector<Collider*>& out) {
  std::vector<const SceneObject*> stack;
  // Pushed in reverse so that the first root is popped first; the walk then visits a parent before
  // its children and siblings in their own order.
  for (auto it = scene.roots().rbegin(); it != scene.roots().rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    const SceneObject* o = stack.back();
    stack.pop_back();
    // Skipping here also skips the whole subtree, since children are pushed only further down.
    if (!o->activeInHierarchy()) continue;
    for (const auto& c : o->components()) {
      // The kind bit came from a dynamic_cast to Collider, which is what makes the static_cast
      // below valid.
      if (!c->destroyQueued() && (kinds.Of(*c) & ComponentKinds::kCollider))
        out.push_back(static_cast<Collider*>(c.get()));
    }
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
  }
}

// An enabled body on the object or on any ancestor counts: such a collider can move, while the
// mesh stays as it was built.
bool CarriedByBody(const SceneObject& o, ComponentKinds& kinds) {
  for (const SceneObject* p = &o; p; p = p->parent()) {
    for (const auto& c : p->components()) {
      if ((kinds.Of(*c) & ComponentKinds::kBody) && c->enabled()) return true;
    }
  }
  return false;
}

// One enabled modifier with ignoreFromBuild anywhere up the parents is enough; a nearer modifier
// without it does not bring the object back.
bool IgnoredByModifier(const SceneObject& o, ComponentKinds& kinds) {
  for (const SceneObject* p = &o; p; p = p->parent()) {
    for (const auto& c : p->components()) {
      if (!(kinds.Of(*c) & ComponentKinds::kModifier)) continue;
      const auto* m = static_cast<const NavMeshModifier*>(c.get());
      if (m->enabled() && m->ignoreFromBuild) return true;
    }
  }
  return false;
}

// The collider's world triangles, appended to `in` with the surface's area and piece.
struct Geometry {
  std::vector<Vector3> vertices;
  std::vector<int> indices;  // three per triangle, wound so that cross(b - a, c - a) faces out
  // World-space middle of the shape. Gather uses this one point to decide which surface takes the
  // collider.
  Vector3 centre{};
};

// Replaces nothing in g: vertices and indices are appended and the face table counts from 0, so
// the caller must clear g first.
void BoxGeometry(const BoxCollider& box, Geometry& g) {
  Vector3 p, s;
  Quaternion q;
  box.transform().GetWorldPose(p, q, s);
  const Vector3 half = box.size * 0.5f;
  for (int i = 0; i < 8; ++i) {
    // Each bit of i picks the sign on one axis: i = 5 is binary 101 and gives +x, -y, +z.
    const Vector3 corner{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
    // Scale goes first, then rotation, then position; the scale is per axis in the box's own frame
    // and would skew the box if applied after the turn.
    g.vertices.push_back(p + q * Vector3::Scale(s, box.center + corner));
  }
  g.centre = p + q * Vector3::Scale(s, box.center);
  // Corner bits: x 1, y 2, z 4. Each face as a quad wound outward in the box's own (unmirrored) frame.
  static constexpr int kFaces[6][4] = {
      {2, 6, 7, 3},  // +y: top
      {0, 1, 5, 4},  // -y
      {1, 3, 7, 5},  // +x
      {0, 4, 6, 2},  // -x
      {4, 5, 7, 6},  // +z
      {0, 2, 3, 1},  // -z
  };
  // A mirroring scale (an odd number of negative axes), or a negative size, turns every face inside out.
  const Vector3 signs = Vector3::Scale(s, box.size);
  // True for an odd number of negative signs: (-1, 1, 1) mirrors, while (-1, -1, 1) is just a half
  // turn and does not.
  const bool mirrored = (signs.x < 0) != ((signs.y < 0) != (signs.z < 0));
  for (const auto& f : kFaces) {
    int quad[4] = {f[0], f[1], f[2], f[3]};
    // Swapping the second and fourth corner reverses the loop while keeping the first: 2, 6, 7, 3
    // becomes 2, 3, 7, 6.
    if (mirrored) std::swap(quad[1], quad[3]);
    // Both triangles share the diagonal from corner 0 to corner 2 and keep the quad's winding, so
    // their normals point the same way.
    g.indices.insert(g.indices.end(), {quad[0], quad[1], quad[2]});
    g.indices.insert(g.indices.end(), {quad[0], quad[2], quad[3]});
  }
}

// Works like BoxGeometry for a mesh: needs a cleared g, leaves world-space vertices and outward
// triangles, and takes the middle of the world bounds as centre.
void MeshGeometry(const MeshCollider& mesh, Geometry& g) {
  Vector3 p, s;
  Quaternion q;
  mesh.transform().GetWorldPose(p, q, s);
  Vector3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
             std::numeric_limits<float>::max()};
  // The bounds start inside out, so the first vertex sets both ends.
  Vector3 hi = -lo;
  for (const Vector3& v : mesh.vertices) {
    const Vector3 w = p + q * Vector3::Scale(s, mesh.center + v);
    g.vertices.push_back(w);
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
  }
  // Without vertices the bounds are still inside out and would average to the world origin, so the
  // object's position stands in.
  g.centre = mesh.vertices.empty() ? p : (lo + hi) * 0.5f;
  // A mesh has no size of its own that could be negative, so the scale alone decides the
  // mirroring.
  const bool mirrored = (s.x < 0) != ((s.y < 0) != (s.z < 0));
  const int count = static_cast<int>(mesh.vertices.size());
  // Bad indices are the collider's own error (it logs them); they are skipped here too.
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    // The loop's i + 2 bound drops an incomplete last triangle: 7 indices give two triangles.
    // Indices are checked against this mesh's own vertex count, because once offset into the
    // shared array a bad one could point at another collider's vertex.
    const int a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    if (mirrored) {
      g.indices.insert(g.indices.end(), {a, c, b});
    } else {
      g.indices.insert(g.indices.end(), {a, b, c});
    }
  }
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float Sanitised(float value, float lo, float hi) {
  // Written as a negated comparison so that NaN, which fails every comparison, also becomes lo.
  // The result is therefore within lo..hi for any input; infinity gives hi.
  if (!(value >= lo)) return lo;
  return value > hi ? hi : value;
}

}  // namespace

// The component pointers here are not owned. A component stays listed until its Remove call, and a
// back pointer in it names the world it is listed in.
struct NavigationWorld::Impl {
  NavBuildSettings settings;
  std::vector<NavMeshSurface*> surfaces;
  std::vector<NavMeshLink*> links;
  std::vector<NavMeshObstacle*> obstacles;
  // Enabled agents, in the crowd or not (no mesh, off the mesh, on a link, crowd full).
  std::vector<NavMeshAgent*> agents;
  // The links of the current mesh by user id - 1.
  std::vector<Ref<NavMeshLink>> builtLinks;
  // Agent by crowd index, null where free. The agent's index_ is the reverse mapping; Place and
  // TakeOut change the two together.
  std::array<NavMeshAgent*, kMaxAgents> slots{};
  // Before each crowd update: the off-mesh polygon the agent's corners lead onto (0 when none) and where
  // it stood, to tell which link the crowd has just started to carry it over.
  std::array<std::uint32_t, kMaxAgents> linkAhead{};
  std::array<Vector3, kMaxAgents> before{};
  // The mask a filter slot was last set up for; it means something only while filterUsers for that
  // slot is above 0.
  std::array<int, kFilterSlots> filterMask{};
  // Number of agents on each filter slot, counting those that fell back to slot 0 with another
  // mask.
  std::array<int, kFilterSlots> filterUsers{};
  bool filtersFullLogged = false;
  // Frees the meshes and crowds that were let go: giving their pages back to the system took
  // milliseconds of the frame that installed a world's new mesh.
  std::thread disposal;

  // Takes ownership of both arguments. At most one disposal runs at a time, so a second call soon
  // after the first waits for it.
  void Dispose(std::unique_ptr<NavMesh> mesh, dtCrowd* crowd) {
    if (!mesh && !crowd) return;
    // Assigning to a std::thread that is still joinable ends the program, hence the join first.
    if (disposal.joinable()) disposal.join();
    disposal = std::thread([mesh = std::move(mesh), crowd]() mutable {
      // The crowd goes before the mesh because it was initialised on the mesh's Detour data.
      dtFreeCrowd(crowd);
      mesh.reset();
    });
  }
};

// A build between its halves: what was gathered from the scene, and the mesh the worker makes of it.
struct NavigationWorld::PendingBuild {
  std::chrono::steady_clock::time_point started;
  float gatherMs = 0;
  NavMeshBuildInput in;
  // Pieces by index: the surfaces, then the links.
  std::vector<Ref<NavMeshSurface>> surfaces;
  // Held as Ref because a component can be destroyed while the worker runs; FinishRebuild then
  // finds null and switches the piece off.
  std::vector<Ref<NavMeshLink>> links;
  // Set when there is nothing to build from.
  std::string error;
  std::unique_ptr<NavMesh> mesh;
  std::string buildError;
  // Written by Build, possibly on the worker, and read after the join.
  float recastMs = 0;
  std::thread worker;

  // Touches nothing but this object's own fields, so it can run on either thread. There is no
  // lock: the main thread must join the worker before it reads mesh, buildError or recastMs.
  void Build() {
    const auto begun = std::chrono::steady_clock::now();
    mesh = BuildNavMesh(in, buildError);
    recastMs = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - begun).count();
  }
};

// Creates the world on first use. The early return also means the physics service is added once
// per world.
NavigationWorld& NavigationWorld::Of(Runtime& runtime) {
  if (NavigationWorld* world = runtime.navigationWorld()) return *world;
  runtime.navigation_.reset(new NavigationWorld());
  NavigationWorld* world = runtime.navigation_.get();
  Runtime* owner = &runtime;
  // The service keeps plain pointers to the world and the runtime, so it must not run after either
  // is gone. The step length is read at each call, so a changed fixedDeltaTime takes effect at the
  // next step.
  runtime.AddPhysicsService([world, owner] { world->Step(owner->clocks().fixedDeltaTime); });
  return *world;
}

// Creates the world as a side effect when a runtime is current; null means there is no current
// runtime.
NavigationWorld* NavigationWorld::Current() {
  Runtime* runtime = Runtime::Current();
  return runtime ? &Of(*runtime) : nullptr;
}

NavigationWorld::NavigationWorld() : impl_(std::make_unique<Impl>()) {}

NavigationWorld::~NavigationWorld() {
  // The worker writes into the pending build, and destroying a joinable std::thread ends the
  // program, so both threads are joined before anything is freed.
  if (pending_ && pending_->worker.joinable()) pending_->worker.join();
  if (impl_->disposal.joinable()) impl_->disposal.join();
  // Components may outlive the world. With the back pointer cleared, their later Remove calls
  // return at once instead of reaching a dead world.
  for (NavMeshSurface* s : impl_->surfaces) s->world_ = nullptr;
  for (NavMeshLink* l : impl_->links) l->world_ = nullptr;
  for (NavMeshObstacle* o : impl_->obstacles) o->world_ = nullptr;
  for (NavMeshAgent* a : impl_->agents) {
    a->world_ = nullptr;
    a->index_ = -1;
    a->filter_ = -1;
  }
  // Freed in the destructor body, and so ahead of the mesh, which is a member and is destroyed
  // after the body.
  dtFreeCrowd(crowd_);
}

NavBuildSettings& NavigationWorld::buildSettings() { return impl_->settings; }

// --- registration ---------------------------------------------------------------------------------

void NavigationWorld::AddSurface(NavMeshSurface& s) {
  // A component is listed in one world at a time; adding it again, or to a second world, does
  // nothing.
  if (s.world_) return;
  s.world_ = this;
  // -1 means it has no part in the current mesh. A new surface changes nothing until the next
  // rebuild gives it a number.
  s.piece_ = -1;
  impl_->surfaces.push_back(&s);
}

void NavigationWorld::RemoveSurface(NavMeshSurface& s) {
  if (s.world_ != this) return;
  // Its colliders are likely going too: nothing may walk where they were.
  if (mesh_ && s.piece_ >= 0) mesh_->SetPieceEnabled(s.piece_, false);
  // The polygons themselves stay in the mesh, switched off, until the next rebuild.
  std::erase(impl_->surfaces, &s);
  s.world_ = nullptr;
  s.piece_ = -1;
}

void NavigationWorld::AddLink(NavMeshLink& l) {
  if (l.world_) return;
  l.world_ = this;
  l.piece_ = -1;
  impl_->links.push_back(&l);
}

void NavigationWorld::RemoveLink(NavMeshLink& l) {
  if (l.world_ != this) return;
  // Switched off at once, so no new path leads over a link whose component is gone.
  if (mesh_ && l.piece_ >= 0) mesh_->SetPieceEnabled(l.piece_, false);
  std::erase(impl_->links, &l);
  l.world_ = nullptr;
  l.piece_ = -1;
}

// An obstacle has no piece number: it matters only while Gather collects the carving ones, so
// adding it shows at the next rebuild.
void NavigationWorld::AddObstacle(NavMeshObstacle& o) {
  if (o.world_) return;
  o.world_ = this;
  impl_->obstacles.push_back(&o);
}

void NavigationWorld::RemoveObstacle(NavMeshObstacle& o) {
  if (o.world_ != this) return;
  // The mesh is not touched: a hole this obstacle carved stays until the next rebuild.
  std::erase(impl_->obstacles, &o);
  o.world_ = nullptr;
}

// Switches the piece in the existing mesh, which is why no rebuild is needed. Without a mesh or a
// piece number there is nothing to switch; FinishRebuild reads the enabled state itself when it
// installs a mesh.
void NavigationWorld::SurfaceEnabledChanged(NavMeshSurface& s) {
  if (s.world_ == this && mesh_ && s.piece_ >= 0) mesh_->SetPieceEnabled(s.piece_, s.isActiveAndEnabled());
}

void NavigationWorld::LinkEnabledChanged(NavMeshLink& l) {
  if (l.world_ == this && mesh_ && l.piece_ >= 0) mesh_->SetPieceEnabled(l.piece_, l.isActiveAndEnabled());
}

NavMeshLink* NavigationWorld::LinkOf(unsigned userId) const {
  // Id 1 is builtLinks[0] and 0 stands for no link. Even a valid id can give null when the link
  // was destroyed after the build.
  if (userId == 0 || userId > impl_->builtLinks.size()) return nullptr;
  return impl_->builtLinks[userId - 1].Get();
}

// --- the mesh -------------------------------------------------------------------------------------

NavigationBuildReport NavigationWorld::Rebuild() {
  // A background build still under way is waited for and installed first, so there is at most one
  // pending build.
  if (pending_) FinishRebuild();
  pending_ = Gather();
  // With a gather error nothing is built; FinishRebuild reports it and leaves the world without a
  // mesh.
  if (pending_->error.empty()) pending_->Build();
  return FinishRebuild();
}

void NavigationWorld::BeginRebuild() {
  // Blocks until the earlier worker is done, so calling this again before FinishRebuild costs the
  // wait it was meant to avoid.
  if (pending_) FinishRebuild();
  // The worker gets the plain address of this object. That stays valid when FinishRebuild moves
  // pending_, since only the pointer moves. The result is not installed until FinishRebuild or
  // another rebuild call runs.
  pending_ = Gather();
  // Recast reads only the gathered copy: the scene may change meanwhile.
  if (pending_->error.empty()) pending_->worker = std::thread([build = pending_.get()] { build->Build(); });
}

// Copies everything the build needs out of the scene, on the calling thread. Surfaces and links
// with bad settings are logged and dropped without failing the build; having no surface at all is
// an error.
std::unique_ptr<NavigationWorld::PendingBuild> NavigationWorld::Gather() {
  auto b = std::make_unique<PendingBuild>();
  b->started = std::chrono::steady_clock::now();
  Impl& m = *impl_;
  NavMeshBuildInput& in = b->in;
  in.settings = m.settings;
  if (m.surfaces.empty()) {
    b->error = "navigation: no NavMeshSurface in the scene; there is no mesh and every query fails";
    return b;
  }

  // Surfaces first, in the order they were created: the first whose volume holds a collider takes it.
  std::vector<NavMeshSurface*> surfaces;
  // The local list and b->surfaces grow together, so a position in either is the piece number.
  // Disabled surfaces are gathered too and switched off on install, so enabling one later needs no
  // rebuild.
  for (NavMeshSurface* s : m.surfaces) {
    if (s->area < 0 || s->area >= kNavMaxAreas) {
      Log::Error("navigation: surface " + PathOf(s->sceneObject()) + " has area " + std::to_string(s->area) +
                 " (0 to 15); it is left out of the mesh");
      continue;
    }
    surfaces.push_back(s);
    b->surfaces.emplace_back(s);
  }

  std::vector<Collider*> colliders;
  ComponentKinds kinds;
  // Without a current runtime the list stays empty and the build goes on with no triangles.
  if (Runtime* runtime = Runtime::Current()) ActiveColliders(runtime->scene(), kinds, colliders);
  Geometry g;
  for (Collider* c : colliders) {
    // Triggers hold nothing up and block nothing, so they give no ground.
    if (!c->enabled() || c->isTrigger) continue;
    const auto* box = dynamic_cast<const BoxCollider*>(c);
    const auto* meshCollider = dynamic_cast<const MeshCollider*>(c);
    if (!box && !meshCollider) continue;
    const SceneObject& o = c->sceneObject();
    if (CarriedByBody(o, kinds) || IgnoredByModifier(o, kinds)) continue;
    // One Geometry serves the whole loop; clear keeps its memory, which saves allocations for each
    // collider.
    g.vertices.clear();
    g.indices.clear();
    if (box) {
      BoxGeometry(*box, g);
    } else {
      MeshGeometry(*meshCollider, g);
    }
    int owner = -1;
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
      // Only the centre is tested. A floor whose centre lies in the volume is taken whole, even
      // where it sticks out; one whose centre lies outside is left out whole, even where it
      // overlaps.
      if (surfaces[i]->layerMask.Contains(o.layer()) && Inside(*surfaces[i], g.centre)) {
        owner = static_cast<int>(i);
        break;
      }
    }
    if (owner < 0) continue;
    // Taken before the vertices are appended, because the collider's own indices count from 0: for
    // a second box after a first, corners 0 to 7 become 8 to 15.
    const int base = static_cast<int>(in.vertices.size());
    in.vertices.insert(in.vertices.end(), g.vertices.begin(), g.vertices.end());
    const auto area = static_cast<std::uint8_t>(surfaces[static_cast<std::size_t>(owner)]->area);
    for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3) {
      in.triangles.push_back(
          {base + g.indices[i], base + g.indices[i + 1], base + g.indices[i + 2], area, owner});
    }
  }

  for (NavMeshLink* l : m.links) {
    const Vector3 a = l->WorldStart(), e = l->WorldEnd();
    // Names the first test that fails. The width test is a negated comparison so that NaN fails it
    // as well.
    std::string problem;
    if (l->area < 0 || l->area >= kNavMaxAreas) {
      problem = "has area " + std::to_string(l->area) + " (0 to 15)";
    } else if (!(l->width > 0) || !std::isfinite(l->width)) {
      problem = "has width " + std::to_string(l->width) + " (it must be more than 0)";
    } else if (!Finite(a) || !Finite(e)) {
      problem = "has an end that is not a finite point";
    }
    if (!problem.empty()) {
      Log::Error("navigation: link " + PathOf(l->sceneObject()) + " " + problem +
                 "; it is left out of the mesh");
      continue;
    }
    // Links are numbered after the accepted surfaces: with 2 surfaces the first link is piece 2.
    // This must be computed before the link is appended, while its user id, 1 here, is read from
    // the size afterwards.
    const int piece = static_cast<int>(surfaces.size() + b->links.size());
    b->links.emplace_back(l);
    // User ids start at 1: 0 is no link.
    in.links.push_back({a, e, l->width, l->bidirectional, static_cast<std::uint8_t>(l->area), piece,
                        static_cast<unsigned>(b->links.size())});
  }

  for (const NavMeshObstacle* o : m.obstacles) {
    if (!o->carving) continue;
    Vector3 p, sc;
    Quaternion q;
    o->transform().GetWorldPose(p, q, sc);
    // A mirroring scale makes these negative, so abs is taken for the extents below; the centre
    // keeps its sign, because mirroring really moves it to the other side.
    const Vector3 half = Vector3::Scale(o->size, sc) * 0.5f;
    in.obstacles.push_back(
        {p + q * Vector3::Scale(sc, o->center), {std::abs(half.x), std::abs(half.y), std::abs(half.z)}, q});
  }
  b->gatherMs =
      std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - b->started).count();
  return b;
}

// Second half of a rebuild, on the calling thread: waits for the worker, takes the old mesh down,
// installs the new one and puts the agents back. With nothing pending it returns an empty report.
NavigationBuildReport NavigationWorld::FinishRebuild() {
  NavigationBuildReport report;
  if (!pending_) return report;
  // Moved out at once, so RebuildPending is already false during the install.
  std::unique_ptr<PendingBuild> b = std::move(pending_);
  if (b->worker.joinable()) b->worker.join();
  const auto installing = std::chrono::steady_clock::now();
  Impl& m = *impl_;

  // Agents keep where they stand; their paths belong to the old mesh.
  std::vector<std::pair<NavMeshAgent*, Vector3>> placed;
  for (NavMeshAgent* a : m.agents) {
    // Agents lose their destination even if the build failed, so callers must set it again after a
    // rebuild.
    a->hasDestination_ = false;
    a->arrived_ = false;
    if (a->index_ >= 0) {
      // The crowd's own position is used, not the transform, which may be elsewhere when
      // updatePosition is off.
      placed.emplace_back(a, V(crowd_->getAgent(a->index_)->npos));
    } else if (!a->link_.valid) {
      // Transforms stand baseOffset above the mesh: at y 3 with offset 1 the mesh point is looked
      // for at y 2. Agents on a link are left out here; CompleteAgentLink places them when they
      // are across.
      placed.emplace_back(a, a->transform().position() - Vector3{0, a->baseOffset, 0});
    }
  }
  // Must come after the positions are read, since it empties the crowd. It also runs ahead of the
  // error checks, so a failed rebuild leaves no mesh instead of the old one.
  Clear();
  if (!b->error.empty()) {
    report.error = b->error;
    Log::Error(report.error);
    return report;
  }

  mesh_ = std::move(b->mesh);
  if (!mesh_) {
    report.error = "navigation: " + b->buildError;
    Log::Error(report.error + " (" + std::to_string(b->surfaces.size()) + " surfaces, " +
               std::to_string(b->in.triangles.size()) + " triangles)");
    return report;
  }
  // A piece whose component went while the mesh was built starts switched off, as removing it would.
  const std::size_t linkBase = b->surfaces.size();
  for (std::size_t i = 0; i < b->surfaces.size(); ++i) {
    NavMeshSurface* s = b->surfaces[i].Get();
    // From here on, enabling, disabling or removing the component reaches its piece in the new
    // mesh.
    if (s) s->piece_ = static_cast<int>(i);
    if (!s || !s->isActiveAndEnabled()) mesh_->SetPieceEnabled(static_cast<int>(i), false);
  }
  for (std::size_t i = 0; i < b->links.size(); ++i) {
    NavMeshLink* l = b->links[i].Get();
    if (l) l->piece_ = static_cast<int>(linkBase + i);
    if (!l || !l->isActiveAndEnabled()) mesh_->SetPieceEnabled(static_cast<int>(linkBase + i), false);
  }
  // Same order as the user ids given out in Gather, which is what LinkOf depends on.
  m.builtLinks = b->links;
  // These indices count links from 0, not pieces, so linkBase is not added. An unattached link is
  // reported but does not fail the build.
  for (int index : mesh_->UnattachedLinks()) {
    NavMeshLink* l = b->links[static_cast<std::size_t>(index)].Get();
    if (!l) continue;
    report.unattachedLinks.emplace_back(l);
    Log::Error("navigation: link " + PathOf(l->sceneObject()) + " has an end off the mesh");
  }

  crowd_ = dtAllocCrowd();
  if (!crowd_ || !crowd_->init(kMaxAgents, kCrowdMaxAgentRadius, mesh_->detour())) {
    // The mesh is kept without a crowd: path and position queries still work, while Place and
    // SetAgentDestination return false.
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    Log::Error("navigation: the crowd could not start (out of memory); agents stand");
  }
  // Needs the new crowd. An agent too far from the new mesh stays registered and is tried again at
  // the next rebuild.
  for (const auto& [a, at] : placed) Place(*a, at);

  report.built = true;
  report.polygons = mesh_->PolygonCount();
  // The work, not the frames between the halves: gathering, Recast (on a worker after BeginRebuild)
  // and installing.
  const float installMs =
      std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - installing).count();
  report.milliseconds = b->gatherMs + b->recastMs + installMs;
  char line[224];
  std::snprintf(line, sizeof line,
                "navigation: mesh of %d polygons from %zu surfaces, %zu links and %zu obstacles in %.1f ms "
                "(%.1f ms of it in Recast and Detour; %.1f ms on the main thread)",
                report.polygons, b->surfaces.size(), b->links.size(), b->in.obstacles.size(),
                static_cast<double>(report.milliseconds), static_cast<double>(b->recastMs),
                static_cast<double>(b->gatherMs + installMs));
  Log::Info(line);
  return report;
}

// Stays true after the worker has finished, until the result is installed; it does not tell
// whether FinishRebuild would have to wait.
bool NavigationWorld::RebuildPending() const { return pending_ != nullptr; }

void NavigationWorld::Clear() {
  // Agents leave first, while the crowd and the filter counts are still there. They remain
  // registered.
  for (NavMeshAgent* a : impl_->agents) TakeOut(*a);
  impl_->Dispose(std::move(mesh_), crowd_);
  // The crowd is a plain pointer whose ownership has just passed to Dispose, so it is cleared by
  // hand; the move has already emptied mesh_.
  crowd_ = nullptr;
  impl_->builtLinks.clear();
  // Old numbers would otherwise switch unrelated pieces of the next mesh.
  for (NavMeshSurface* s : impl_->surfaces) s->piece_ = -1;
  for (NavMeshLink* l : impl_->links) l->piece_ = -1;
}

std::optional<Vector3> NavigationWorld::SamplePosition(Vector3 position, float maxDistance,
                                                       int areaMask) const {
  if (!mesh_) return std::nullopt;
  return mesh_->SamplePosition(position, maxDistance, areaMask);
}

bool NavigationWorld::FindPath(Vector3 from, Vector3 to, int areaMask, NavPath& out) const {
  if (!mesh_) {
    // Cleared so that a caller reusing the path does not read corners from an earlier query.
    out.corners.clear();
    out.complete = false;
    return false;
  }
  return mesh_->FindPath(from, to, areaMask, out);
}

std::optional<NavRaycastResult> NavigationWorld::Raycast(Vector3 from, Vector3 direction, float maxDistance,
                                                         int areaMask) const {
  if (!mesh_) return std::nullopt;
  return mesh_->Raycast(from, direction, maxDistance, areaMask);
}

// --- agents ---------------------------------------------------------------------------------------

int NavigationWorld::AcquireFilter(int mask) {
  Impl& m = *impl_;
  // Searches for a slot in use with the same mask before taking a free one. In a single pass, a
  // free slot 0 would be taken although slot 1 already serves that mask.
  for (int i = 0; i < kFilterSlots; ++i) {
    if (m.filterUsers[i] > 0 && m.filterMask[i] == mask) {
      ++m.filterUsers[i];
      return i;
    }
  }
  for (int i = 0; i < kFilterSlots; ++i) {
    if (m.filterUsers[i] == 0) {
      m.filterUsers[i] = 1;
      m.filterMask[i] = mask;
      dtQueryFilter* f = crowd_->getEditableFilter(i);
      // Detour's polygon flags have 16 bits, so the higher mask bits are cut off; a mask of -1
      // becomes 0xffff and lets every flag pass.
      f->setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(mask) & 0xffffu));
      f->setExcludeFlags(0);
      return i;
    }
  }
  // Every slot is in use with another mask. Both callers then fall back to slot 0.
  return -1;
}

void NavigationWorld::ReleaseFilter(int slot) {
  // Takes -1 quietly. The crowd's filter is left as it is, since AcquireFilter rewrites a slot
  // with no users before giving it out.
  if (slot >= 0 && slot < kFilterSlots && impl_->filterUsers[slot] > 0) --impl_->filterUsers[slot];
}

void NavigationWorld::FillParams(const NavMeshAgent& a, int filter, dtCrowdAgentParams& p) const {
  p = {};
  // Clamped again although CheckParams repairs the fields, because they can be changed after that
  // check has run.
  p.radius = Sanitised(a.radius, 0.01f, kCrowdMaxAgentRadius);
  p.height = Sanitised(a.height, 0.01f, 100.0f);
  p.maxAcceleration = Sanitised(a.acceleration, 0, 1e4f);
  p.maxSpeed = Sanitised(a.speed, 0, 1e3f);
  // Both ranges grow with the agent: radius 0.5 gives 6 for neighbours and 15 for path shortcuts.
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  // Step sets this and the matching flags from the agent's neighbours before each crowd update.
  p.separationWeight = 0;
  p.updateFlags = kSteering;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = static_cast<unsigned char>(filter);
  p.userData = nullptr;
}

void NavigationWorld::CheckParams(NavMeshAgent& a) const {
  struct Field {
    const char* name;
    // A reference into the agent, so the repair below changes the component itself and the same
    // bad value is not logged again on the next check.
    float& value;
    float lo, hi;
  };
  const Field fields[] = {
      {"speed", a.speed, 0, 1e3f},
      {"acceleration", a.acceleration, 0, 1e4f},
      {"angularSpeed", a.angularSpeed, 0, 1e5f},
      {"stoppingDistance", a.stoppingDistance, 0, 1e4f},
      {"radius", a.radius, 0.01f, kCrowdMaxAgentRadius},
      {"height", a.height, 0.01f, 100},
      {"baseOffset", a.baseOffset, -100, 100},
  };
  for (const Field& f : fields) {
    // Stated as what is accepted, so NaN falls through and is replaced by the lower limit.
    if (f.value >= f.lo && f.value <= f.hi) continue;
    const float fixed = Sanitised(f.value, f.lo, f.hi);
    Log::Error("NavMeshAgent on '" + PathOf(a.sceneObject()) + "': " + f.name + " " +
               std::to_string(f.value) + " is outside " + std::to_string(f.lo) + ".." + std::to_string(f.hi) +
               "; using " + std::to_string(fixed));
    f.value = fixed;
  }
  if (a.avoidancePriority < 0 || a.avoidancePriority > 99) {
    const int fixed = std::clamp(a.avoidancePriority, 0, 99);
    Log::Error("NavMeshAgent on '" + PathOf(a.sceneObject()) + "': avoidancePriority " +
               std::to_string(a.avoidancePriority) + " is outside 0..99; using " + std::to_string(fixed));
    a.avoidancePriority = fixed;
  }
}

bool NavigationWorld::AddAgent(NavMeshAgent& a) {
  // True here means already registered, which does not say that the agent is on the mesh.
  if (a.world_ == this) return true;
  if (a.world_) a.world_->RemoveAgent(a);
  a.world_ = this;
  a.hasDestination_ = false;
  a.arrived_ = false;
  a.link_ = {};
  impl_->agents.push_back(&a);
  CheckParams(a);
  // Without a crowd the agent is just listed; FinishRebuild places it when a mesh comes.
  if (!crowd_) return false;
  // Placed without the off-mesh warning; the caller learns of the failure from the result.
  return Place(a, a.transform().position() - Vector3{0, a.baseOffset, 0}, false);
}

void NavigationWorld::RemoveAgent(NavMeshAgent& a) {
  if (a.world_ != this) return;
  // Remembered now because TakeOut resets index_.
  const bool freed = a.index_ >= 0;
  TakeOut(a);
  std::erase(impl_->agents, &a);
  a.world_ = nullptr;
  a.link_ = {};
  a.linkOwner_ = nullptr;
  a.hasDestination_ = false;
  a.waiting_ = false;
  if (!freed) return;
  for (NavMeshAgent* w : impl_->agents) {
    // waiting_ marks agents turned away because the crowd was full; those merely off the mesh are
    // not retried. One place was freed, so one agent is tried, the longest registered first.
    if (w->waiting_ && w->index_ < 0) {
      Place(*w, w->transform().position() - Vector3{0, w->baseOffset, 0});
      break;
    }
  }
}

// Leaves the crowd but not the world: destination and link data are kept, which BeginManualLink
// and CompleteAgentLink rely on. Does nothing for an agent that is not in the crowd.
void NavigationWorld::TakeOut(NavMeshAgent& a) {
  if (a.index_ < 0) return;
  if (crowd_) crowd_->removeAgent(a.index_);
  impl_->slots[static_cast<std::size_t>(a.index_)] = nullptr;
  ReleaseFilter(a.filter_);
  a.index_ = -1;
  a.filter_ = -1;
}

bool NavigationWorld::NearestPoint(int areaMask, Vector3 near, std::uint32_t& ref, Vector3& point) const {
  if (!crowd_) return false;
  // Built from the mask on the spot, because an agent outside the crowd has no filter slot.
  dtQueryFilter filter;
  filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu));
  filter.setExcludeFlags(0);
  ref = 0;
  const dtStatus st =
      crowd_->getNavMeshQuery()->findNearestPoly(F(near), F(kPlaceExtents), &filter, &ref, F(point));
  // Detour reports success even when no polygon lies in the search box and leaves ref at 0, so
  // both are tested.
  return dtStatusSucceed(st) && ref != 0;
}

bool NavigationWorld::Place(NavMeshAgent& a, Vector3 near, bool report) {
  // Leaving first frees the agent's own crowd place and filter, so placing it again works even in
  // a full crowd. It also means that a failed placement leaves it outside.
  TakeOut(a);
  a.waiting_ = false;
  std::uint32_t ref = 0;
  Vector3 point{};
  if (!crowd_) return false;
  if (!NearestPoint(a.areaMask, near, ref, point)) {
    if (report)
      Log::Warning("navigation: agent " + PathOf(a.sceneObject()) + " at " + Text(near) +
                   " is not near the mesh; it stands until it is warped or the mesh is rebuilt");
    return false;
  }
  int filter = AcquireFilter(a.areaMask);
  if (filter < 0) {
    if (!impl_->filtersFullLogged) {
      impl_->filtersFullLogged = true;
      Log::Error("navigation: agents use more than 16 different area masks; agent " +
                 PathOf(a.sceneObject()) + " (mask " + std::to_string(a.areaMask) +
                 ") and later ones use the first agent's mask");
    }
    // Counted like a normal user so that the later release balances and slot 0 is not given a new
    // mask while this agent uses it.
    filter = 0;
    ++impl_->filterUsers[0];
  }
  dtCrowdAgentParams params;
  FillParams(a, filter, params);
  const int index = crowd_->addAgent(F(point), &params);
  // A negative index means the crowd is full. The filter just taken must be given back, and
  // waiting_ lets RemoveAgent try this agent again.
  if (index < 0) {
    ReleaseFilter(filter);
    a.waiting_ = true;
    Log::Error("navigation: more than " + std::to_string(kMaxAgents) + " agents; agent " +
               PathOf(a.sceneObject()) + " stands until one leaves");
    return false;
  }
  a.index_ = index;
  a.filter_ = filter;
  impl_->slots[static_cast<std::size_t>(index)] = &a;
  // Snaps the transform to the mesh: a point at y 1 with baseOffset 0.5 puts it at y 1.5.
  if (a.updatePosition) a.transform().SetPosition(point + Vector3{0, a.baseOffset, 0});
  return true;
}

bool NavigationWorld::SetAgentDestination(NavMeshAgent& a, Vector3 target) {
  if (a.world_ != this || !crowd_) return false;
  // An agent crossing a link by hand is accepted although it is outside the crowd; its destination
  // is stored and CompleteAgentLink requests it.
  if (a.index_ < 0 && !a.link_.valid) return false;
  std::uint32_t ref = 0;
  Vector3 point{};
  // A failed lookup or request returns before anything is stored, so the earlier destination stays
  // in force.
  if (!NearestPoint(a.areaMask, target - Vector3{0, a.baseOffset, 0}, ref, point)) return false;
  if (a.index_ >= 0 && !crowd_->requestMoveTarget(a.index_, ref, F(point))) return false;
  // Holds the mesh point found, not the point asked for, raised to the height of the transform.
  a.destination_ = point + Vector3{0, a.baseOffset, 0};
  a.hasDestination_ = true;
  a.arrived_ = false;
  return true;
}

void NavigationWorld::ResetAgentPath(NavMeshAgent& a) {
  if (a.world_ != this) return;
  // A link crossing in progress is kept; with the destination gone, the agent will stand once it
  // is across.
  if (a.index_ >= 0) crowd_->resetMoveTarget(a.index_);
  a.hasDestination_ = false;
  a.arrived_ = false;
}

bool NavigationWorld::WarpAgent(NavMeshAgent& a, Vector3 position) {
  if (a.world_ != this || !crowd_) return false;
  std::uint32_t ref = 0;
  Vector3 point{};
  // Checked before any state changes, so a failed warp leaves the agent's path and link as they
  // were.
  if (!NearestPoint(a.areaMask, position - Vector3{0, a.baseOffset, 0}, ref, point)) return false;
  a.link_ = {};
  a.linkOwner_ = nullptr;
  a.hasDestination_ = false;
  a.arrived_ = false;
  // Removing and adding the agent again gives it a fresh crowd state, without the old path or
  // velocity.
  return Place(a, point);
}

void NavigationWorld::CompleteAgentLink(NavMeshAgent& a) {
  if (a.world_ != this || !a.link_.valid) return;
  // Copied out before link_ is cleared, and lowered by baseOffset because the link ends are stored
  // at transform height.
  const Vector3 end = a.link_.endPos - Vector3{0, a.baseOffset, 0};
  a.link_ = {};
  a.linkOwner_ = nullptr;
  a.arrived_ = false;
  if (!Place(a, end) || !a.hasDestination_) return;
  std::uint32_t ref = 0;
  Vector3 point{};
  // The destination is kept as a point without its polygon, and the agent has a new crowd entry,
  // so the target is looked up and requested again.
  if (NearestPoint(a.areaMask, a.destination_ - Vector3{0, a.baseOffset, 0}, ref, point)) {
    crowd_->requestMoveTarget(a.index_, ref, F(point));
  }
}

void NavigationWorld::UpdateAgentParams(NavMeshAgent& a) {
  if (a.world_ != this) return;
  CheckParams(a);
  if (a.index_ < 0) return;
  int filter = a.filter_;
  // An agent on slot 0 as a fallback also differs here, so each call gives it another chance at a
  // slot of its own.
  if (impl_->filterMask[static_cast<std::size_t>(filter)] != a.areaMask) {
    // Released before acquiring, so a slot used by this agent alone can be taken again for the new
    // mask.
    ReleaseFilter(filter);
    filter = AcquireFilter(a.areaMask);
    if (filter < 0) {
      filter = 0;
      ++impl_->filterUsers[0];
    }
    a.filter_ = filter;
  }
  dtCrowdAgentParams params;
  FillParams(a, filter, params);
  // This also resets separation to 0 until the next Step sets it again.
  crowd_->updateAgentParameters(a.index_, &params);
}

// Turns the crossing the crowd has just started into one the caller carries out. The link is the
// one seen ahead before the update or, failing that, the one with an end nearest to where the
// agent stood.
void NavigationWorld::BeginManualLink(NavMeshAgent& a, int index) {
  Impl& m = *impl_;
  const Vector3 before = m.before[static_cast<std::size_t>(index)];
  NavLinkEnds ends;
  bool found = m.linkAhead[static_cast<std::size_t>(index)] != 0 &&
               mesh_->LinkOfPolygon(m.linkAhead[static_cast<std::size_t>(index)], ends);
  if (!found) {
    // The corners changed inside the update: take the link whose end is nearest.
    const dtNavMesh& detour = *mesh_->detour();
    const dtMeshTile* tile = detour.getTile(0);
    // A polygon reference is the tile's base with the polygon index in its low bits, which is how
    // candidates are formed below.
    const dtPolyRef base = detour.getPolyRefBase(tile);
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < tile->header->offMeshConCount; ++i) {
      NavLinkEnds candidate;
      if (!mesh_->LinkOfPolygon(base | tile->offMeshCons[i].poly, candidate)) continue;
      const float d = std::min(Vector3::SqrDistance(before, candidate.start),
                               Vector3::SqrDistance(before, candidate.end));
      if (d < best) {
        best = d;
        ends = candidate;
        found = true;
      }
    }
  }
  // Taken out so that the crowd does not carry it across as well. The destination survives and is
  // resumed by CompleteAgentLink.
  TakeOut(a);
  if (!found) return;
  // A two-way link taken backwards starts at its far end.
  if (Vector3::SqrDistance(before, ends.end) < Vector3::SqrDistance(before, ends.start))
    std::swap(ends.start, ends.end);
  // Link ends lie on the mesh; callers move the transform, which stands baseOffset higher.
  const Vector3 lift{0, a.baseOffset, 0};
  a.linkOwner_ = LinkOf(ends.userId);
  a.link_ = {true, ends.start + lift, ends.end + lift, a.linkOwner_.Get()};
}

void NavigationWorld::Step(float dt) {
  // Also turns away a NaN step, which would spread into every position.
  if (!crowd_ || !(dt > 0)) return;
  Impl& m = *impl_;
  // Speeds and priorities may change between steps; the crowd learns them here.
  for (int i = 0; i < kMaxAgents; ++i) {
    NavMeshAgent* a = m.slots[static_cast<std::size_t>(i)];
    if (!a) continue;
    dtCrowdAgent* ag = crowd_->getEditableAgent(i);
    ag->params.maxSpeed = Sanitised(a->speed, 0, 1e3f);
    ag->params.maxAcceleration = Sanitised(a->acceleration, 0, 1e4f);
    bool giveWay = false, shared = false;
    for (int n = 0; n < ag->nneis; ++n) {
      // Neighbours are listed by crowd index, the same index slots uses; they date from the
      // previous crowd update.
      const NavMeshAgent* other = m.slots[static_cast<std::size_t>(ag->neis[n].idx)];
      if (!other) continue;
      // A lower number is more important. An agent of 50 next to one of 20 gives way with weight
      // 4, next to another 50 it gets weight 1, and next to one of 80 it keeps its course with
      // weight 0.
      giveWay = giveWay || other->avoidancePriority < a->avoidancePriority;
      shared = shared || other->avoidancePriority == a->avoidancePriority;
    }
    ag->params.separationWeight = giveWay ? kGiveWaySeparation : (shared ? kSharedSeparation : 0.0f);
    ag->params.updateFlags =
        kSteering | (giveWay || shared ? DT_CROWD_SEPARATION | DT_CROWD_OBSTACLE_AVOIDANCE : 0);
    // Must be stored before the update, which may already move the agent onto the link.
    m.before[static_cast<std::size_t>(i)] = V(ag->npos);
    std::uint32_t ahead = 0;
    if (!a->autoTraverseOffMeshLink && ag->ncorners > 0 &&
        (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_OFFMESH_CONNECTION)) {
      // Looking at the last corner is enough, because the crowd cuts its corner list off after an
      // off-mesh connection.
      ahead = ag->cornerPolys[ag->ncorners - 1];
    }
    m.linkAhead[static_cast<std::size_t>(i)] = ahead;
  }

  // Splits the step: the loop above prepares what this reads, and the loop below uses its results.
  crowd_->update(dt, nullptr);

  for (int i = 0; i < kMaxAgents; ++i) {
    NavMeshAgent* a = m.slots[static_cast<std::size_t>(i)];
    if (!a) continue;
    const dtCrowdAgent* ag = crowd_->getAgent(i);
    if (ag->state == DT_CROWDAGENT_STATE_OFFMESH && !a->autoTraverseOffMeshLink) {
      // The crowd has started its own crossing: the caller crosses instead, from where the agent stood.
      BeginManualLink(*a, i);
      continue;
    }
    const Vector3 position = V(ag->npos);
    // Height is ignored so that agents stay upright on slopes. Below a flat speed of about 0.01
    // the direction means little, and turning by it would make a standing agent twitch.
    const Vector3 flat{ag->vel[0], 0, ag->vel[2]};
    const bool turn = a->updateRotation && flat.SqrMagnitude() > 1e-4f;
    if (a->updatePosition || turn) {
      Transform& t = a->transform();
      Quaternion rotation = t.rotation();
      if (turn) {
        rotation = Quaternion::RotateTowards(rotation, Quaternion::LookRotation(flat),
                                             Sanitised(a->angularSpeed, 0, 1e5f) * dt);
      }
      if (a->updatePosition) {
        t.SetPositionAndRotation(position + Vector3{0, a->baseOffset, 0}, rotation);
      } else {
        // The caller moves the object in this mode, so its position is left alone.
        t.SetRotation(rotation);
      }
    }
    if (a->hasDestination_ && !a->arrived_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        ag->state == DT_CROWDAGENT_STATE_WALKING) {
      // The crowd knows just the next few corners. If the last one is not the path's end, the
      // remaining length is unknown and the agent cannot have arrived yet.
      const bool lastIsEnd = ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
      if (lastIsEnd) {
        // Measured along the corners, not straight: 3 to the first and 4 more to the end make 7,
        // so a goal just behind a wall does not count as near.
        float remaining = 0;
        Vector3 from = position;
        for (int c = 0; c < ag->ncorners; ++c) {
          const Vector3 corner = V(&ag->cornerVerts[c * 3]);
          remaining += Vector3::Distance(from, corner);
          from = corner;
        }
        if (ag->ncorners == 0) remaining = Vector3::Distance(position, V(ag->targetPos));
        if (remaining <= std::max(a->stoppingDistance, kArrivalSlack)) {
          // Stops the steering, while hasDestination_ stays set; arrived_ keeps this block from
          // running again until a new destination clears it.
          crowd_->resetMoveTarget(i);
          a->arrived_ = true;
        }
      }
    }
  }
}

}  // namespace engine
