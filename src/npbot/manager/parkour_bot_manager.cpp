/*
 * Runs the bot population from the frame tick: FrameTick asks CanCreateBot, and CreateBot then
 * spawns, lists, prioritises and connects one bot. The list createdBots_ is the shared state: its
 * size drives the spawning limits, its order the avoidance priorities, and the ranking is built
 * from it together with the player's profile. Bots leave it through the OnDisconnect callback or
 * through ClearBots. Nothing spawns by tick until Initialize has run and IsOn is set.
 */
#include "npbot/manager/parkour_bot_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "kodo/pool/pool_objects.h"
#include "npbot/area/parkour_area_manager.h"
#include "npbot/common/log_once.h"

namespace NPBot {

void ParkourBotManager::SetUp() { LogOnce::Reset(); }

void ParkourBotManager::Initialize(std::shared_ptr<ProfileData> playerProfile) {
  playerProfile_ = std::move(playerProfile);
  isInitialized_ = true;
}

void ParkourBotManager::FrameTick() { CheckCreateBot(); }

bool ParkourBotManager::CanCreateBot() {
  if (!IsOn || !isInitialized_) return false;
  const int present = static_cast<int>(createdBots_.size());
  if (present >= maxBotNum) return false;
  const ParkourAreaManager* areas = ParkourAreaManager::Ins();
  if (!areas || areas->TotalArea() == 0) return false;
  // Test mode takes its range from testFull or testIndex, so it can do without start patterns.
  if (!test && startConfigs.empty()) {
    LogOnce::Error("ParkourBotManager: startConfigs is empty; no bots are created");
    return false;
  }
  // Below the minimum the delayer is not asked at all. With minBotNum 2 and maxBotNum 4, the first
  // two bots skip the delay and the next two wait for it.
  if (present < minBotNum) return true;
  return createDelayer.Call();
}

void ParkourBotManager::CheckCreateBot() {
  if (!CanCreateBot()) return;
  ParkourBot* bot = CreateBot();
  // Counted after the spawn, so with minBotNum 3 the third bot is the first one announced.
  if (bot && static_cast<int>(createdBots_.size()) >= minBotNum)
    OnConnectNotify.Invoke(bot->Profile.Name, true);
}

ParkourBot* ParkourBotManager::CreateBot() {
  const ParkourBot* tmpl = botTemplate.Get();
  if (!tmpl) {
    LogOnce::Error("ParkourBotManager: botTemplate \"" + botTemplate.path() +
                   "\" is missing or has no ParkourBot; no bots are created");
    return nullptr;
  }
  ParkourBot* bot = KodoExtension::PoolObjects::Ins()->Spawn(tmpl, &transform());
  if (!bot) return nullptr;
  // The callback holds a Ref and checks it, so a bot that outlives the manager does nothing here;
  // a captured raw pointer would dangle.
  bot->OnDisconnect = [self = engine::Ref<ParkourBotManager>(this)](ParkourBot& leaving) {
    if (ParkourBotManager* manager = self.Get()) manager->OnBotDisconnect(leaving);
  };
  // Listed first because UpdateBotPriority numbers the bots by their place in the list.
  createdBots_.emplace_back(bot);
  UpdateBotPriority();
  bot->Connect(GetIndex(), test);
  return bot;
}

void ParkourBotManager::UpdateBotPriority() {
  for (std::size_t i = 0; i < createdBots_.size(); ++i) {
    if (ParkourBot* bot = createdBots_[i].Get()) bot->SetPriority(static_cast<int>(i));
  }
}

AreaIndex ParkourBotManager::GetIndex() {
  const ParkourAreaManager* areas = ParkourAreaManager::Ins();
  if (!areas) return {};
  if (test) return testFull ? areas->TestFullIndex() : areas->ClampIndex(testIndex);
  return areas->CalculateIndex(playerProfile_ ? playerProfile_->Stage() : 0, GetRandomStartConfig());
}

BotStartConfig ParkourBotManager::GetRandomStartConfig() {
  // An empty copy is refilled with the full set, so each entry is dealt once per cycle; the last
  // of one cycle may come up again as the first of the next.
  if (configsClone_.empty()) configsClone_ = startConfigs;
  if (configsClone_.empty()) return {};
  const auto pick =
      static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(configsClone_.size())));
  const BotStartConfig config = configsClone_[pick];
  configsClone_.erase(configsClone_.begin() + static_cast<std::ptrdiff_t>(pick));
  return config;
}

void ParkourBotManager::OnBotDisconnect(ParkourBot& bot) {
  const engine::InstanceId id = bot.GetInstanceID();
  std::erase_if(createdBots_, [id](const engine::Ref<ParkourBot>& r) { return r.id() == id; });
  OnConnectNotify.Invoke(bot.Profile.Name, false);
  // A replacement above the minimum waits a fresh delay; below the minimum it comes without one.
  createDelayer.ResetNextTime();
}

void ParkourBotManager::UpdateConfigs() {
  for (const auto& ref : createdBots_) {
    if (ParkourBot* bot = ref.Get()) bot->UpdateConfigs();
  }
}

void ParkourBotManager::ClearBots() {
  // Copied: recycling must not call back into the list being walked.
  const std::vector<engine::Ref<ParkourBot>> bots = std::move(createdBots_);
  createdBots_.clear();
  for (const auto& ref : bots) {
    ParkourBot* bot = ref.Get();
    if (!bot) continue;
    engine::Log::Info("bot left: " + bot->Profile.Name + " at stage " + std::to_string(bot->Profile.Stage()));
    bot->Recycle();
  }
}

void ParkourBotManager::GetProfiles(std::vector<const ProfileData*>& out) const {
  out.clear();
  if (playerProfile_) out.push_back(playerProfile_.get());
  for (const auto& ref : createdBots_) {
    if (const ParkourBot* bot = ref.Get()) out.push_back(&bot->Profile);
  }
  // Insertion sort: stable, in place and without a buffer; a race holds a handful of participants.
  auto before = [](const ProfileData* a, const ProfileData* b) {
    // Stage 4 reached at 30 s, stage 7 at 50 s and stage 4 at 20 s rank as 7, then 4 at 20 s, then
    // 4 at 30 s.
    if (a->Stage() != b->Stage()) return a->Stage() > b->Stage();
    return a->LastTimeUpdate() < b->LastTimeUpdate();
  };
  for (std::size_t i = 1; i < out.size(); ++i) {
    const ProfileData* item = out[i];
    std::size_t j = i;
    // Moves only past strictly worse entries, which keeps full ties in input order, the player
    // first.
    for (; j > 0 && before(item, out[j - 1]); --j) out[j] = out[j - 1];
    out[j] = item;
  }
}

std::vector<const ProfileData*> ParkourBotManager::GetProfiles() const {
  std::vector<const ProfileData*> out;
  GetProfiles(out);
  return out;
}

void ParkourBotManager::LogBotsAtExit() {
  const ParkourBotManager* manager = Ins();
  std::string line = "bots at exit: ";
  bool first = true;
  for (const auto& ref : manager ? manager->createdBots_ : std::vector<engine::Ref<ParkourBot>>{}) {
    const ParkourBot* bot = ref.Get();
    if (!bot) continue;
    line += (first ? "" : ", ") + bot->Profile.Name + " " + std::to_string(bot->Profile.Stage());
    first = false;
  }
  if (first) line += "none";
  engine::Log::Info(line);
}

}  // namespace NPBot
