#pragma once
// The navigation of one runtime: the mesh built from the surfaces, links and obstacles that exist in
// the scene, and a Detour crowd that moves the agents on every physics tick (fixed step, game time).
// Created at first use per runtime and hooked into its physics services, like the physics world.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_build_input.h"

class dtCrowd;
struct dtCrowdAgentParams;

namespace engine {

class NavMeshAgent;
class NavMeshLink;
class NavMeshObstacle;
class NavMeshSurface;
class Runtime;

struct NavigationBuildReport {
  bool built = false;
  /// One line when the build failed (no surface, Recast gave up); empty otherwise.
  std::string error;
  /// Links with an end off the mesh (logged once each by Rebuild); no path uses them.
  std::vector<Ref<NavMeshLink>> unattachedLinks;
  int polygons = 0;
  /// The build's work: gathering, Recast and Detour (on a worker after BeginRebuild), installing.
  float milliseconds = 0;
};

class NavigationWorld {
 public:
  /// Most agents moved at once; more are refused (logged) until one leaves.
  static constexpr int kMaxAgents = 64;

  static NavigationWorld& Of(Runtime& runtime);
  /// The world of the current runtime; nullptr when no runtime is running.
  static NavigationWorld* Current();

  NavigationWorld(const NavigationWorld&) = delete;
  NavigationWorld& operator=(const NavigationWorld&) = delete;
  ~NavigationWorld();

  /// Builds the mesh from every registered surface, link and obstacle (enabled or not; disabled ones
  /// start switched off) and restarts the crowd on it; agents that were moving are placed again on the
  /// new mesh at their positions and lose their paths. With nothing to build from, the mesh is empty
  /// and every query fails. Failures and off-mesh link ends are logged, one line each.
  NavigationBuildReport Rebuild();
  /// Rebuild in two halves, so that no frame waits for Recast: BeginRebuild gathers the geometry from the
  /// scene as it is now (a copy) and builds the mesh on a worker thread; FinishRebuild, on a later frame,
  /// waits for the worker if it is still running and installs the mesh and the crowd as Rebuild does.
  /// Until then the mesh before stays in use. A Begin or Rebuild while a build is pending finishes it
  /// first; FinishRebuild with none pending does nothing (an empty report).
  void BeginRebuild();
  NavigationBuildReport FinishRebuild();
  bool RebuildPending() const;
  /// Drops the mesh (queries fail, agents stand); it is freed on a thread of its own.
  void Clear();
  /// Cell and agent sizes the next Rebuild uses.
  NavBuildSettings& buildSettings();

  /// Null before the first successful build.
  const NavMesh* mesh() const { return mesh_.get(); }
  NavMesh* mesh() { return mesh_.get(); }

  // Queries over the current mesh; all fail (nullopt / false / 0) while there is none.
  std::optional<Vector3> SamplePosition(Vector3 position, float maxDistance, int areaMask) const;
  bool FindPath(Vector3 from, Vector3 to, int areaMask, NavPath& out) const;
  std::optional<NavRaycastResult> Raycast(Vector3 from, Vector3 direction, float maxDistance,
                                          int areaMask) const;

  /// One crowd step; the physics service calls it on every physics tick with the fixed step.
  void Step(float dt);

  // Registration by the components themselves.
  void AddSurface(NavMeshSurface& s);
  void RemoveSurface(NavMeshSurface& s);
  void AddLink(NavMeshLink& l);
  void RemoveLink(NavMeshLink& l);
  void AddObstacle(NavMeshObstacle& o);
  void RemoveObstacle(NavMeshObstacle& o);
  /// Switches the piece of a registered surface or link (its enable hooks call these).
  void SurfaceEnabledChanged(NavMeshSurface& s);
  void LinkEnabledChanged(NavMeshLink& l);
  bool AddAgent(NavMeshAgent& a);
  void RemoveAgent(NavMeshAgent& a);

  /// The link component behind a link's user id in the current mesh; null when gone.
  NavMeshLink* LinkOf(unsigned userId) const;
  dtCrowd* crowd() { return crowd_; }

 private:
  friend class NavMeshAgent;
  NavigationWorld();
  // For the agents.
  bool SetAgentDestination(NavMeshAgent& a, Vector3 target);
  void ResetAgentPath(NavMeshAgent& a);
  bool WarpAgent(NavMeshAgent& a, Vector3 position);
  void CompleteAgentLink(NavMeshAgent& a);
  void UpdateAgentParams(NavMeshAgent& a);

  // Crowd membership: Place puts the agent at the mesh point nearest `near` (logged when there is none
  // or the crowd is full); TakeOut removes it.
  /// `report`: log an agent that finds no mesh near it (not when it is merely enabled: a pooled agent
  /// is switched on wherever it was parked, before it is warped).
  bool Place(NavMeshAgent& a, Vector3 near, bool report = true);
  void TakeOut(NavMeshAgent& a);
  bool NearestPoint(int areaMask, Vector3 near, std::uint32_t& ref, Vector3& point) const;
  // The crowd's 16 query filters, shared by agents with the same area mask.
  int AcquireFilter(int mask);
  void ReleaseFilter(int slot);
  void FillParams(const NavMeshAgent& a, int filter, dtCrowdAgentParams& p) const;
  void CheckParams(NavMeshAgent& a) const;
  void BeginManualLink(NavMeshAgent& a, int index);
  struct Impl;
  struct PendingBuild;
  std::unique_ptr<PendingBuild> Gather();
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<PendingBuild> pending_;
  std::unique_ptr<NavMesh> mesh_;
  dtCrowd* crowd_ = nullptr;
};

}  // namespace engine
