#pragma once
// The route description of one stage, on the root object of its dynamic map: the entry group of its
// route graph and the navigation pieces (links, obstacles, surfaces) of the stage. The pieces are
// switched on only while a bot is inside (or heading for the entry group), unless `alwayActive`.
#include <string>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/navigation/nav_mesh_link.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "npbot/area/area_point_group.h"

namespace NPBot {

class ParkourBot;

class ParkourArea : public engine::Component {
 public:
  /// Name of the child object that holds the groups (authoring convention).
  static constexpr const char* AreaPointGroupName = "AreaPointGroup";
  /// Name of the child object that holds the suicide points (authoring convention).
  static constexpr const char* SuicideGroupName = "SuicidePoints";

  /// Authoring only: where the editor looks the group objects up.
  std::string areaPointGroupPath;
  /// The navigation pieces stay enabled whether or not a bot is inside.
  bool alwayActive = false;
  /// Entry group; a bot entering the area starts here.
  engine::Ref<AreaPointGroup> FirstPointGroup;
  std::vector<engine::Ref<engine::NavMeshLink>> links;
  std::vector<engine::Ref<engine::NavMeshObstacle>> obstacles;
  std::vector<engine::Ref<engine::NavMeshSurface>> surfaces;
  /// Bots do not run this area: they go straight on to the next stage.
  bool Skip = false;

  /// Position in the area manager's list.
  int Index() const { return index_; }
  void SetIndex(int index) { index_ = index; }

  /// Bots inside the area or heading for its entry group, without duplicates.
  const std::vector<engine::Ref<ParkourBot>>& connectedBots() const { return connectedBots_; }
  bool IsConnected(const ParkourBot* bot) const;

  /// Sets the enabled flag of every link, obstacle and surface to `alwayActive || enable`.
  void EnableNavigation(bool enable);
  /// Adds the bot unless present; then switches the pieces on.
  void Connect(ParkourBot* bot);
  /// Removes the bot; when no one is left, switches the pieces off.
  void Disconnect(ParkourBot* bot);

  void OnCreate() override;
  /// A fresh stage has no bot navigation until a bot connects (unless always active).
  void OnFirstFrame() override;

  static void Reflect(engine::TypeBuilder<ParkourArea>& t) {
    t.Field("areaPointGroupPath", &ParkourArea::areaPointGroupPath)
        .Field("alwayActive", &ParkourArea::alwayActive)
        .Field("FirstPointGroup", &ParkourArea::FirstPointGroup)
        .Field("links", &ParkourArea::links)
        .Field("obstacles", &ParkourArea::obstacles)
        .Field("surfaces", &ParkourArea::surfaces)
        .Field("Skip", &ParkourArea::Skip);
  }

 private:
  int index_ = 0;
  std::vector<engine::Ref<ParkourBot>> connectedBots_;
};

}  // namespace NPBot
