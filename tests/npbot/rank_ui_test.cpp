/*
 * Checks the ranking board and its join and leave notices by running whole frames and reading back
 * texts, sprites and colours. One fixture builds the board from the play screen's own template and
 * feeds it hand-made profiles; the other writes a small board as JSON assets and lets live bots
 * fill it. Data goes in through DisplayRanking, OnConnectNotify or the bot manager, and comes out
 * through the rows in use and the board's children. Timed checks count frames of 1/60 s, so a
 * change to a fade, hold or refresh delay shifts the expected frame counts. Time scale, screen
 * size and log sinks are global, which is why the first fixture restores them when it ends.
 */
#include "npbot/ui/rank_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/scene_query.h"
#include "engine/core/time.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_layout.h"
#include "kodo/install.h"
#include "kodo/pool/pool_objects.h"
#include "npbot/install.h"
#include "npbot/manager/parkour_bot_manager.h"
#include "npbot_fixture.h"

namespace {

using engine::SceneObject;
using NPBot::ConnectText;
using NPBot::ProfileData;
using NPBot::RankItem;

// The board as the play screen holds it (assets/GUI/Play), on a portrait canvas of the reference size.
class RankBoardTest : public ::testing::Test {
 protected:
  // Fixed step for each frame, so frame counts convert exactly: 60 frames are one second and 12
  // are 0.2 s.
  static constexpr float kStep = 1.0f / 60;

  // Both installs come before the template is loaded. If loading fails, board and list stay null
  // instead of crashing here, so a test must assert them before use.
  RankBoardTest() {
    KodoExtension::Install();
    NPBot::Install();
    engine::Screen::SetSize(720, 1280);
    // Keeps error lines only. The lambda holds `this`, so the sink has to be removed while the
    // fixture is still alive.
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    SceneObject* hud = SceneObject::Create("HUD");
    canvas = hud->AddComponent<engine::ui::Canvas>();
    hud->AddComponent<engine::ui::CanvasScaler>()->referenceResolution = {720, 1280};
    const SceneObject* tmpl = engine::Resources::Get().LoadTemplate("GUI/Play/RankBoard");
    if (tmpl) board = engine::Instantiate(*tmpl, hud)->GetComponent<NPBot::RankUI>();
    list = board ? board->rankItems.Get() : nullptr;
  }
  ~RankBoardTest() override {
    // The notice test leaves the scale at 0.5, which would otherwise slow the tests that run after
    // it in the same process.
    engine::Time::SetTimeScale(1);
    // The destructor body runs before the members are destroyed, so nothing logged while rt shuts
    // down can reach the already destroyed errors.
    engine::Log::RemoveSink(sink_);
    engine::Screen::Reset();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(kStep);
  }
  /// Shows these participants (best first) and returns the rows shown.
  std::vector<RankItem*> Show(const std::vector<const ProfileData*>& ranking) {
    list->DisplayRanking(ranking);
    std::vector<RankItem*> rows;
    for (const auto& view : list->UsingItems()) rows.push_back(view.Get());
    return rows;
  }
  // Reduces a row to what a viewer sees. A visible medal wins and is told apart by the last
  // character of its sprite name, so a name ending in 1 gives "medal 1"; otherwise it is the
  // number, or "?" when neither is visible.
  static std::string Place(const RankItem& row) {
    if (row.topImage->sceneObject().activeSelf())
      return "medal " + row.topImage->sprite.substr(row.topImage->sprite.size() - 1);
    return row.orderText->sceneObject().activeSelf() ? row.orderText->text : "?";
  }
  // Either the sprite or the colour may mark the player. Each counts only if it also differs from
  // the bots' one, so a template that uses the same sprite for both has to tell them apart by
  // colour.
  static bool PlayersBackground(const RankItem& row) {
    const bool sprite = row.bgImage->sprite == row.playerBgSprite && row.bgImage->sprite != row.botBgSprite;
    const bool colour = row.bgImage->color == row.playerBgColor && !(row.bgImage->color == row.botBgColor);
    return sprite || colour;
  }
  /// The notice the board spawned last (its last child).
  static std::size_t Copies() {
    // Compared before and after a notice is shown: an unchanged count means that an existing
    // object was reused.
    std::vector<ConnectText*> all;
    engine::FindObjectsOfType(all, true);
    return all.size();
  }
  ConnectText* LastNotice() const {
    // Relies on a spawned notice becoming the last child, and on the board having at least one
    // child. The result is null if that child carries no ConnectText.
    engine::Transform& t = board->transform();
    return t.GetChild(t.childCount() - 1)->sceneObject().GetComponent<ConnectText>();
  }

  // Declared first, so it is constructed before the constructor body creates scene objects and
  // destroyed after the other members.
  engine::Runtime rt;
  std::vector<std::string> errors;
  engine::ui::Canvas* canvas = nullptr;
  NPBot::RankUI* board = nullptr;
  NPBot::ListRankItem* list = nullptr;

 private:
  int sink_ = 0;
};

TEST_F(RankBoardTest, MedalsForTheFirstThreePlacesNumbersAfterAndThePlayersRowMarked) {
  ASSERT_TRUE(board && list) << (errors.empty() ? "" : errors.front());
  Frames(2);
  const ProfileData a("A", 9, false), b("B", 7, false), me("Me", 4, true), d("D", 2, false), e("E", 0, false);
  const std::vector<RankItem*> rows = Show({&a, &b, &me, &d, &e});
  ASSERT_EQ(rows.size(), 5u);
  const char* places[] = {"medal 1", "medal 2", "medal 3", "4", "5"};
  // The label is the stored stage plus one: 9 shows as "10" and 0 as "1".
  const char* stages[] = {"10", "8", "5", "3", "1"};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Place(*rows[i]), places[i]);
    EXPECT_EQ(rows[i]->stageText->text, stages[i]) << "stages count from 1 over all worlds";
    EXPECT_TRUE(PlayersBackground(*rows[i]) == (i == 2));
  }
  // PlayersBackground would accept a differing sprite alone; this also requires the two colours to
  // differ.
  EXPECT_FALSE(rows[2]->playerBgColor == rows[2]->botBgColor) << "the player's row stands out";
  EXPECT_EQ(rows[2]->nameText->text, "Me");

  // Fewer participants later: the same rows, re-dressed (a medal row becomes a number row and back).
  const std::vector<RankItem*> two = Show({&d, &e});
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(Place(*two[0]), "medal 1");
  EXPECT_EQ(two[1]->nameText->text, "E");
  EXPECT_FALSE(PlayersBackground(*two[1])) << "the player's former row";
  // The streamed part is evaluated only when the expectation fails, so front() is never called on
  // an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Nine participants on a board of six rows: the best rows, and always the player's, with his true place.
// Ties keep the order they come in (the manager's), each with its own place.
TEST_F(RankBoardTest, MoreParticipantsThanRowsShowTheBestAndAlwaysThePlayer) {
  ASSERT_TRUE(board && list);
  // The six-name cases below are written for this limit, which comes from the template.
  ASSERT_EQ(list->maxRows, 6);
  Frames(2);
  struct Case {
    int playerPlace;  // 0-based
    std::vector<std::string> names;
    std::vector<std::string> places;
  };
  // With the player at index 6, the five best bots fill the first rows and the last row skips the
  // bot in place 6 to show the player as "7". At index 5 he already falls within the six rows, so
  // nothing is skipped.
  const std::vector<Case> cases = {
      {0, {"Me", "B1", "B2", "B3", "B4", "B5"}, {"medal 1", "medal 2", "medal 3", "4", "5", "6"}},
      {5, {"B1", "B2", "B3", "B4", "B5", "Me"}, {"medal 1", "medal 2", "medal 3", "4", "5", "6"}},
      {6, {"B1", "B2", "B3", "B4", "B5", "Me"}, {"medal 1", "medal 2", "medal 3", "4", "5", "7"}},
      {8, {"B1", "B2", "B3", "B4", "B5", "Me"}, {"medal 1", "medal 2", "medal 3", "4", "5", "9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playerPlace);
    // Everyone on stage 3: a full tie, shown in the order given.
    std::vector<ProfileData> storage;
    storage.reserve(9);
    // The bot number advances only on entries that are not the player, so bots are B1 to B8
    // without a gap wherever the player stands.
    for (int i = 0, bot = 1; i < 9; ++i)
      storage.emplace_back(i == c.playerPlace ? "Me" : "B" + std::to_string(bot++), 3, i == c.playerPlace);
    // Pointers are taken once storage is complete, so no later insertion can move the profiles
    // they point to.
    std::vector<const ProfileData*> ranking;
    for (const ProfileData& p : storage) ranking.push_back(&p);
    const std::vector<RankItem*> rows = Show(ranking);
    ASSERT_EQ(rows.size(), 6u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i]->nameText->text, c.names[i]) << "row " << i;
      EXPECT_EQ(Place(*rows[i]), c.places[i]) << "row " << i;
      EXPECT_EQ(PlayersBackground(*rows[i]), c.names[i] == "Me") << "row " << i;
    }
  }
}

// A name wider than its column ends in an ellipsis and stays on one line inside the column, as the
// renderer lays it out, at the reference size and on a smaller phone; a short name is left alone.
TEST_F(RankBoardTest, LongNamesAreEllipsisedOnOneLine) {
  ASSERT_TRUE(board && list);
  engine::ui::Font& font = engine::ui::Font::Default();
  if (!font.loaded()) GTEST_SKIP() << "no font on this machine";
  // Covers wide characters without spaces, a long Latin word, wide letters with spaces to wrap at,
  // and a short name whose line break alone forces the cut.
  const std::vector<std::string> names = {"风一样的男子风一样的男子风一样的男子",
                                          "Kevin_99_the_fastest_rider_in_town",
                                          "W W W W W W W W W W W W W W W W W W", "Line\nbreak"};
  // Both sides of the second size are 0.75 of the reference, so only the scale changes and not the
  // proportions.
  for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{540, 960}}) {
    SCOPED_TRACE(w);
    engine::Screen::SetSize(w, h);
    Frames(2);
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      const ProfileData p(name, 0, false), shortOne("小明", 1, true);
      const std::vector<RankItem*> rows = Show({&shortOne, &p});
      ASSERT_EQ(rows.size(), 2u);
      EXPECT_EQ(rows[0]->nameText->text, "小明");
      const engine::ui::Text& text = *rows[1]->nameText;
      const std::string ellipsis = "\u2026";
      // Something must remain in front of the ellipsis. Sizes here are in bytes, and the check
      // also keeps the subtraction below from wrapping.
      ASSERT_GT(text.text.size(), ellipsis.size());
      EXPECT_EQ(text.text.substr(text.text.size() - ellipsis.size()), ellipsis);
      // Searching backwards from position 0 can match only at the start, which makes this a
      // starts-with test.
      EXPECT_EQ(name.rfind(text.text.substr(0, text.text.size() - ellipsis.size()), 0), 0u)
          << "a prefix of the name";
      // Laid out as ui_draw does it.
      const float scale = canvas->scaleFactor();
      const int pixels =
          engine::ui::Font::ClampPixelSize(static_cast<int>(std::lround(text.fontSize * scale)));
      // The column is scaled by the rounded glyph size, not by the canvas scale. A font size of 22
      // at 0.75 gives 16.5, rounded to 17, so k is about 0.773; using 0.75 would measure the text
      // against a column too narrow for it.
      const float k = static_cast<float>(pixels) / static_cast<float>(text.fontSize);
      const engine::ui::Rect r = text.rectTransform().rect();
      engine::ui::TextLayout layout;
      layout.Build(font, text.text, pixels, {r.x * k, r.y * k, r.width * k, r.height * k}, text.alignment,
                   true);
      ASSERT_EQ(layout.lines().size(), 1u);
      EXPECT_LE(layout.lines()[0].width, r.width * k + 0.01f);
      // A name with a line break is left out because it is cut at the break, however much of the
      // column is still free.
      if (name.find('\n') == std::string::npos) {
        EXPECT_GT(layout.lines()[0].width, r.width * k * 0.75f) << "cut no more than needed";
      }
    }
  }
  // Upper case applies before the cut.
  RankItem* row = list->UsingItems()[0].Get();
  row->UpperCase = true;
  const ProfileData latin("Kevin_99", 0, false);
  // Fills the row directly, without a ranking, so only the effect of UpperCase on a name that fits
  // is seen.
  row->SetData(&latin, 0);
  EXPECT_EQ(row->nameText->text, "KEVIN_99");
}

// A join notice: name, a space and "连接" in green, fading in from transparent; back in the pool
// 0.5 + 1 + 0.5 s later. At half speed the fades take twice as long in real time but the hold does not.
TEST_F(RankBoardTest, NoticeTimingsAndPool) {
  ASSERT_TRUE(board);
  Frames(2);
  for (const float scale : {1.0f, 0.5f}) {
    SCOPED_TRACE(scale);
    engine::Time::SetTimeScale(scale);
    // Gives 2 s at full speed and 1 + 1 + 1 = 3 s at half speed, in real time.
    const float total = 0.5f / scale + 1 + 0.5f / scale;
    NPBot::ParkourBotManager::OnConnectNotify.Invoke("Ann", true);
    ConnectText* notice = LastNotice();
    ASSERT_NE(notice, nullptr);
    ASSERT_FALSE(notice->IsInPool());
    const engine::ui::Text& text = *notice->text;
    EXPECT_EQ(text.text, "Ann 连接");
    EXPECT_EQ(text.color.r, 0);
    EXPECT_EQ(text.color.g, 1);
    EXPECT_EQ(text.color.b, 0);
    // Checked before any frame runs: the notice must start transparent at once, or it would flash
    // before fading in.
    EXPECT_EQ(text.color.a, 0);
    // Lands half a second into the hold: 60 frames at full speed, 90 at half speed.
    Frames(static_cast<int>(std::lround((0.5f / scale + 0.5f) * 60)));  // in the hold
    EXPECT_EQ(text.color.a, 1);
    // Runs only the frames still needed to reach 0.1 s before the end: 114 - 60 = 54 at full
    // speed, 174 - 90 = 84 at half speed.
    Frames(static_cast<int>(std::lround((total - 0.1f) * 60)) -
           static_cast<int>(std::lround((0.5f / scale + 0.5f) * 60)));
    EXPECT_FALSE(notice->IsInPool()) << "still showing 0.1 s before the end";
    EXPECT_GT(text.color.a, 0);
    // 0.2 s, going from 0.1 s before the end to 0.1 s after it.
    Frames(12);
    EXPECT_TRUE(notice->IsInPool()) << "parked 0.1 s after the end";

    // The next notice comes from the pool: no copy is made.
    const std::size_t copies = Copies();
    NPBot::ParkourBotManager::OnConnectNotify.Invoke("Bo", false);
    ConnectText* next = LastNotice();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(Copies(), copies);
    EXPECT_EQ(next->text->text, "Bo 断线");
    // Lets the second notice finish, so the pass at the other speed starts with both back in the
    // pool.
    Frames(static_cast<int>(std::lround((total + 0.1f) * 60)));
    EXPECT_TRUE(next->IsInPool());
  }
}

TEST_F(RankBoardTest, LeaveNoticeInCapitalsAndANoticeCutShortStillEnds) {
  ASSERT_TRUE(board);
  Frames(2);
  const ConnectText* tmpl = board->connectText.Get();
  ASSERT_NE(tmpl, nullptr);
  // Spawned by hand from the board's own template, because showUpperCase has to be set before Show
  // builds the text.
  ConnectText* notice = KodoExtension::PoolObjects::Ins()->Spawn(tmpl, &board->transform());
  ASSERT_NE(notice, nullptr);
  notice->showUpperCase = true;
  notice->Show("Kevin_99", false);
  EXPECT_EQ(notice->text->text, "KEVIN_99 断线");
  EXPECT_EQ(notice->text->color.r, 1);
  EXPECT_EQ(notice->text->color.g, 0);
  EXPECT_EQ(notice->text->color.b, 0);

  // The HUD hidden in the middle of the hold, shown again 5 s later: the notice fades out and parks.
  Frames(45);
  // 45 frames are 0.75 s, which is 0.25 s into the hold.
  board->sceneObject().SetActive(false);
  Frames(300);
  EXPECT_FALSE(notice->IsInPool());
  board->sceneObject().SetActive(true);
  // 40 frames are 0.67 s: enough for the 0.5 s fade, but not for the 0.75 s of hold that was left
  // plus the fade. The hold must therefore have run out while the board was hidden.
  Frames(40);
  EXPECT_TRUE(notice->IsInPool());

  // While hidden, notices are not spawned at all.
  const int children = board->transform().childCount();
  board->sceneObject().SetActive(false);
  NPBot::ParkourBotManager::OnConnectNotify.Invoke("Cy", true);
  EXPECT_EQ(board->transform().childCount(), children);
}

// The board reads the bot manager: its ranking row by row, refreshed as bots come and go, with a red
// notice when one leaves. A row template missing a field logs it once and the rest of the board works.
class RankBoardWithBotsTest : public npbot_test::NpbotFixture {
 protected:
  // The argument is pasted straight after the last RankItem field, so it must be empty or start
  // with a comma. The Name child exists either way; only the reference to it can be missing.
  void WriteBoard(const std::string& rowFields) {
    assets_.Write("GUI/Row",
                  R"({ "name": "Row", "components": [ { "type": "RectTransform", "sizeDelta": [230, 32] },
      { "type": "Image" }, { "type": "RankItem", "bgImage": ".", "orderText": "Order", "stageText": "Stage",
        "botBgSprite": "bot", "playerBgSprite": "player")" +
                      rowFields + R"( } ],
      "children": [ { "name": "Order", "components": [ { "type": "Text" } ] },
                    { "name": "Name", "components": [ { "type": "Text" } ] },
                    { "name": "Stage", "components": [ { "type": "Text" } ] } ] })");
    assets_.Write("GUI/Notice", R"({ "name": "Notice", "components": [ { "type": "RectTransform" },
      { "type": "ConnectText", "text": "Label" } ],
      "children": [ { "name": "Label", "components": [ { "type": "Text" } ] } ] })");
    assets_.Write("Datas/UIStrings", R"({ "rank.connect": "连接", "rank.disconnect": "断线" })");
    // The 0.25 s delay is what the wait of 20 frames in the leaving test has to outlast.
    assets_.Write("GUI/Board", R"({ "name": "Board", "components": [ { "type": "RectTransform" },
      { "type": "RankUI", "rankItems": "Rows", "delayUpdate": { "timeDelay": 0.25 }, "connectText": "GUI/Notice" } ],
      "children": [ { "name": "Rows", "components": [ { "type": "RectTransform" },
        { "type": "ListRankItem", "itemTemplate": "GUI/Row", "maxRows": 6 } ] } ] })");
  }
  void Race() {
    Lane(0, 3);
    botManager->startConfigs = {{0, 3, 0}};
  }
  // Uses EXPECT because ASSERT needs a function returning void. A failed load returns null, which
  // the caller asserts.
  NPBot::RankUI* Board() {
    const SceneObject* tmpl = engine::Resources::Get().LoadTemplate("GUI/Board");
    EXPECT_NE(tmpl, nullptr) << (errors().empty() ? "" : errors().front());
    return tmpl ? engine::Instantiate(*tmpl)->GetComponent<NPBot::RankUI>() : nullptr;
  }
  // Rows in display order. A row without a name field falls back to its number and "?", so a
  // missing field gives a readable mismatch instead of a null access.
  static std::vector<std::string> Names(const NPBot::RankUI& board) {
    std::vector<std::string> names;
    for (const auto& row : board.rankItems->UsingItems())
      names.push_back(row->nameText ? row->nameText->text : row->orderText->text + "?");
    return names;
  }
  // The expected order is read from the manager itself, so the tests don't depend on how it ranks
  // the bots or names them.
  std::vector<std::string> ManagerNames() const {
    std::vector<std::string> names;
    for (const ProfileData* p : botManager->GetProfiles()) names.push_back(p->Name);
    return names;
  }
};

TEST_F(RankBoardWithBotsTest, ShowsTheManagersRankingAsBotsComeAndGo) {
  WriteBoard(R"(, "nameText": "Name")");
  Race();
  NPBot::RankUI* board = Board();
  ASSERT_NE(board, nullptr);
  ASSERT_NE(botManager->CreateBot(), nullptr);
  ASSERT_NE(botManager->CreateBot(), nullptr);
  Frames(2);
  // Two bots plus the player.
  EXPECT_EQ(Names(*board).size(), 3u);
  EXPECT_EQ(Names(*board), ManagerNames());

  NPBot::ParkourBot* leaving = botManager->createdBots().front().Get();
  // Copied before the bot leaves, so the later comparison does not depend on what its profile
  // holds by then.
  const std::string name = leaving->Profile.Name;
  leaving->Disconnect();
  // Leaving takes time, so this waits up to 120 frames (2 s) for the manager to drop the bot.
  ASSERT_TRUE(FramesUntil([&] { return botManager->createdBots().size() == 1; }, 120));
  Frames(1);
  ConnectText* notice = nullptr;
  // Goes from the newest child back, since the board also holds its row list and may still hold
  // earlier join notices; the first notice found is the latest.
  for (int i = board->transform().childCount() - 1; i >= 0 && !notice; --i)
    notice = board->transform().GetChild(i)->sceneObject().GetComponent<ConnectText>();
  ASSERT_NE(notice, nullptr) << "a leave notice under the board";
  EXPECT_EQ(notice->text->text, name + " 断线");
  EXPECT_EQ(notice->text->color.r, 1);
  // About 0.33 s, past the 0.25 s refresh delay.
  Frames(20);
  EXPECT_EQ(Names(*board), ManagerNames()) << "refreshed after the delay";
  EXPECT_EQ(Names(*board).size(), 2u);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(RankBoardWithBotsTest, AMissingRowFieldIsLoggedOnceAndTheRestShows) {
  // No nameText reference at all, so each row built from this template lacks the field.
  WriteBoard("");
  Race();
  NPBot::RankUI* board = Board();
  ASSERT_NE(board, nullptr);
  ASSERT_NE(botManager->CreateBot(), nullptr);
  Frames(2);
  // The player and one bot: two rows with the same gap, needed to show that the message is not
  // repeated for each row.
  ASSERT_EQ(board->rankItems->UsingItems().size(), 2u);
  EXPECT_EQ(ErrorsWith("nameText is not set"), 1) << "one line for both rows";
  // The template sets no topImage either, so a count of one also means that its absence is not
  // reported under this name.
  EXPECT_EQ(ErrorsWith("\"Row"), 1) << "naming the template";
  // The second row still gets its place number despite the missing name field.
  EXPECT_EQ(board->rankItems->UsingItems()[1]->orderText->text, "2");
}

}  // namespace
