#include "npbot/ui/rank_ui.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"
#include "kodo/pool/pool_objects.h"
#include "npbot/common/log_once.h"
#include "npbot/common/name_datas.h"
#include "npbot/manager/parkour_bot_manager.h"

namespace NPBot {

void RankUI::OnFirstFrame() {
  const std::string where = "RankUI on \"" + sceneObject().name() + "\": ";
  if (!rankItems) LogOnce::Error(where + "rankItems is not set; the board stays empty");
  if (!connectText.Get())
    LogOnce::Error(where + "connectText \"" + connectText.path() + "\" is missing; no join or leave notices");
  // A race holds the player and at most a handful of bots: the ranking never grows its storage mid-ride.
  ranking_.reserve(16);
  UpdateRank();
  StartRoutine(PrepareNames());
  // Notices overlap while bots come and go in a burst: made now, not in the frame someone joins.
  if (KodoExtension::PoolObjects* pool = KodoExtension::PoolObjects::Ins())
    if (const ConnectText* tmpl = connectText.Get()) pool->Prepare(tmpl, 4);
  ParkourBotManager::OnConnectNotify.Subscribe(this, &RankUI::PushNotification);
}

namespace {
int OnScreenPixels(const engine::ui::Text& text, const engine::ui::Canvas* canvas) {
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  return engine::ui::Font::ClampPixelSize(
      static_cast<int>(std::lround(static_cast<float>(std::max(text.fontSize, 1)) * scale)));
}
}  // namespace

// Every name a bot may take, in the rows' and the notices' sizes: a bot joining mid-race then shows
// glyphs the font already holds.
engine::Routine RankUI::PrepareNames() {
  const ParkourBotManager* manager = ParkourBotManager::Ins();
  const NameDatas* names = manager ? manager->nameDatas.Get() : nullptr;
  engine::ui::Font& font = engine::ui::Font::Default();
  if (!font.loaded()) co_return;
  const engine::ui::RectTransform* board = engine::ui::RectTransform::Of(sceneObject());
  const engine::ui::Canvas* canvas = board ? board->rootCanvas() : nullptr;
  std::size_t longest = 0;
  if (names)
    for (const std::string& n : names->Names) longest = std::max(longest, n.size());
  std::vector<int> sizes;
  if (const ListRankItem* list = rankItems.Get()) {
    for (const auto* rows : {&list->UsingItems(), &list->UnuseItems()}) {
      for (const auto& row : *rows) {
        const RankItem* item = row.Get();
        if (!item) continue;
        // Room for the longest name and its ellipsis, so a long name copies into storage it has.
        if (engine::ui::Text* name = item->nameText.Get()) name->text.reserve(longest + 8);
        for (const engine::ui::Text* t : {item->nameText.Get(), item->orderText.Get(), item->stageText.Get()})
          if (t) sizes.push_back(OnScreenPixels(*t, canvas));
      }
    }
  }
  if (const ConnectText* tmpl = connectText.Get())
    if (const engine::ui::Text* t = tmpl->text.Get()) sizes.push_back(OnScreenPixels(*t, canvas));
  std::sort(sizes.begin(), sizes.end());
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  // A name cut to its row ends in an ellipsis, kerned against whichever character it follows.
  std::string pair;
  auto prepare = [&](const std::string& name, int px) {
    font.Prepare(name, px);
    for (std::size_t i = 0; i < name.size();) {
      const std::size_t from = i;
      engine::ui::utf8::Decode(name, i);
      for (const char* end : {"\u2026", "."}) {
        pair.assign(name, from, i - from).append(end);
        font.Prepare(pair, px);
      }
    }
  };
  // A few names a frame: rasterising them all at once held up the race's first frame.
  constexpr int kNamesPerFrame = 4;
  int done = 0;
  // The manager and its names are looked up afresh after each pause: either may be gone by then.
  auto namesNow = [] {
    const ParkourBotManager* m = ParkourBotManager::Ins();
    return m ? m->nameDatas.Get() : nullptr;
  };
  for (const int px : sizes) {
    prepare("0123456789. 连接断线", px);
    for (std::size_t k = 0; names && k < names->Names.size(); ++k) {
      prepare(names->Names[k], px);
      if (++done % kNamesPerFrame == 0) {
        co_await engine::NextFrame();
        names = namesNow();
      }
    }
    const ParkourBotManager* now = ParkourBotManager::Ins();
    if (const ProfileData* player = now ? now->playerProfile() : nullptr) prepare(player->Name, px);
  }
}

void RankUI::FrameTick() {
  if (delayUpdate.Call()) UpdateRank();
}

void RankUI::UpdateRank() {
  if (const ParkourBotManager* manager = ParkourBotManager::Ins()) {
    manager->GetProfiles(ranking_);
  } else {
    ranking_.clear();
  }
  if (ListRankItem* list = rankItems.Get()) list->DisplayRanking(ranking_);
}

void RankUI::PushNotification(const std::string& name, bool connect) {
  if (!isActiveAndEnabled()) return;
  const ConnectText* tmpl = connectText.Get();
  if (!tmpl) return;
  KodoExtension::PoolObjects* pool = KodoExtension::PoolObjects::Ins();
  ConnectText* notice = pool ? pool->Spawn(tmpl, &transform()) : nullptr;
  if (!notice) return;
  // Parenting keeps the world scale, which under a scaled canvas is not the notice's own.
  notice->transform().SetLocalScale({1, 1, 1});
  notice->Show(name, connect);
}

}  // namespace NPBot
