#include "npbot/area/parkour_area.h"

#include <algorithm>

#include "engine/navigation/navigation_world.h"
#include "npbot/bot/parkour_bot.h"

namespace NPBot {

bool ParkourArea::IsConnected(const ParkourBot* bot) const {
  if (!bot) return false;
  const engine::InstanceId id = bot->GetInstanceID();
  return std::any_of(connectedBots_.begin(), connectedBots_.end(),
                     [id](const engine::Ref<ParkourBot>& r) { return r.id() == id; });
}

void ParkourArea::EnableNavigation(bool enable) {
  const bool on = alwayActive || enable;
  for (const auto& l : links) {
    if (auto* link = l.Get()) link->SetEnabled(on);
  }
  for (const auto& o : obstacles) {
    if (auto* obstacle = o.Get()) obstacle->SetEnabled(on);
  }
  for (const auto& s : surfaces) {
    if (auto* surface = s.Get()) surface->SetEnabled(on);
  }
}

void ParkourArea::Connect(ParkourBot* bot) {
  if (!bot) return;
  if (!IsConnected(bot)) connectedBots_.emplace_back(bot);
  if (!connectedBots_.empty()) EnableNavigation(true);
}

void ParkourArea::Disconnect(ParkourBot* bot) {
  if (!bot) return;
  const engine::InstanceId id = bot->GetInstanceID();
  std::erase_if(connectedBots_, [id](const engine::Ref<ParkourBot>& r) { return r.id() == id; });
  if (connectedBots_.empty()) EnableNavigation(false);
}

void ParkourArea::OnCreate() {
  // No more bots can run than agents the crowd moves: the list never grows while bots come and go.
  connectedBots_.reserve(engine::NavigationWorld::kMaxAgents);
}

void ParkourArea::OnFirstFrame() {
  // A bot may have connected between creation and this first frame: it keeps its navigation.
  EnableNavigation(!connectedBots_.empty());
}

}  // namespace NPBot
