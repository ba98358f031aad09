// The shop and the skin picker on their authored templates and the authored catalogues: the four item
// states, previewing, equipping, owning for an ad, what a reopening resets, and the bad records.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "api/ads/ad_manager.h"
#include "api/analytics/firebase_logger.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/keyboard.h"
#include "engine/store/memory_settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/datas/data_manager_s.h"
#include "game/gui/screen_keys_s.h"
#include "game/gui/shop/shop_gui_s.h"
#include "game/gui/shop/skin_gui_s.h"
#include "game/install.h"
#include "kodo/gui/gui_controller.h"

namespace {

using engine::SceneObject;
using KodoExtension::GUI::GUIController;
using State = ShopItemS::State;

// Frames(n) advances game time by n of these steps, so the 30 frames used after a close make half
// a second.
constexpr float kFrame = 1.0f / 60;

// Each test gets a new fixture, so it starts with an empty settings store, its own runtime and
// empty lists of errors and events. The static hooks taken in SetUp outlive the fixture unless
// TearDown gives them back.
class ShopGUISTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Game::Install();
    // The memory store has to be current before the runtime and the data manager are made, so that
    // settings they read come from it and not from an earlier run.
    engine::SettingsStore::SetCurrent(&store);
    engine::Log::SetStderr(false);
    // Keeps errors alone and drops the other levels. The lambda holds this, so the sink must be
    // removed before the fixture is gone.
    sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    // Flattens an event into one line, with string parameters in the order they were sent and
    // other types left out. An "own" event with an id and a placement becomes "own id=neon_ninja
    // placement=shop", the form that Count compares.
    logged = API::LogEvent::FirebaseLogger::OnLogEventCalled.Subscribe(
        [this](const std::string& name, const std::vector<API::LogEvent::Parameter>& params) {
          std::string text = name;
          for (const auto& p : params)
            if (const auto* s = std::get_if<std::string>(&p.value)) text += " " + p.name + "=" + *s;
          events.push_back(text);
        });
    rt = std::make_unique<engine::Runtime>();
    data = SceneObject::Create("DataManager")->AddComponent<DataManagerS>();
    // Loading spans several frames, so the loop steps until it is done and gives up after 600
    // frames, ten seconds of game time. If the assertion after it fails, the test body is not run.
    for (int i = 0; i < 600 && !data->IsLoaded(); ++i) Frames(1);
    ASSERT_TRUE(data->IsLoaded());
  }
  void TearDown() override {
    // The runtime goes first, while the store, the sink and the event handler are still in place
    // for whatever its shutdown calls. Pointers such as data are dead after this.
    rt.reset();
    API::LogEvent::FirebaseLogger::OnLogEventCalled.Unsubscribe(logged);
    engine::Log::RemoveSink(sink);
    engine::Log::SetStderr(true);
    engine::SettingsStore::SetCurrent(nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Finishing pending reads before the frame keeps the number of frames a test needs
      // independent of the speed of the disk.
      rt->resources().FinishReadsInFlight();
      rt->Frame(kFrame);
    }
  }
  // Records must be put into the wanted state before this call if a test wants the first display
  // to show it.
  ShopGUIS* OpenShop() {
    ShopGUIS* shop = GUIController::Ins()->Open<ShopGUIS>();
    Frames(2);  // first frames: buttons wired
    return shop;
  }
  // Hands back the live record of the catalogue, so a change made through it is what the shop's
  // views read later.
  ShopDataS* Skin(const std::string& id) const { return data->ShopSkins()->GetData(id); }
  ShopDataS* Board(const std::string& id) const { return data->BikeDatas()->GetData(id); }
  // Searches the items the list is using now, so an id from the other tab gives null. Look a view
  // up after switching tabs, not before.
  static ShopItemS* ViewOf(const ShopGUIS& shop, const std::string& id) {
    for (const auto& v : shop.shopItemManager->UsingItems())
      if (ShopItemS* item = v.Get(); item && item->HoldingData() && item->HoldingData()->ID == id)
        return item;
    return nullptr;
  }
  // Reads the object's own active flag, not that of its parents. An unset reference counts as
  // hidden, so a false result alone does not prove that the reference is wired.
  static bool Shown(const engine::Ref<engine::SceneObject>& o) { return o.Get() && o->activeSelf(); }
  static bool Shown(const engine::Ref<engine::ui::Button>& b) {
    return b.Get() && b->sceneObject().activeSelf();
  }
  // A missing preview or an empty one gives "none", so a comparison fails with a readable text and
  // does not dereference null.
  static std::string PreviewID(const ShopPreviewS* p) {
    return p && p->PreviewingData() ? p->PreviewingData()->ID : "none";
  }
  // Matches the whole flattened line, so an additional string parameter on the event would bring
  // the count to 0.
  int Count(const std::string& event) const {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }
  // Matches a part of the message, so the tests depend on the id or phrase and not on the full
  // wording.
  bool Logged(const std::string& text) const {
    for (const auto& e : errors)
      if (e.find(text) != std::string::npos) return true;
    return false;
  }

  // Declared before rt, so it is also destroyed after it, should TearDown not have released the
  // runtime.
  engine::MemorySettingsStore store;
  std::unique_ptr<engine::Runtime> rt;
  DataManagerS* data = nullptr;
  std::vector<std::string> errors, events;
  int sink = 0;
  engine::Subscription logged;
};

TEST_F(ShopGUISTest, EachItemShowsItsStateByButtonsGroupsAndBackground) {
  // Two skins are moved out of their starting state before the shop opens. The other two cases
  // rely on the authored start: arctic_scout locked and street_runner in use.
  Skin("neon_ninja")->Unlock();
  Skin("desert_nomad")->Unlock();
  Skin("desert_nomad")->SetIsOwned(true);
  ShopGUIS* shop = OpenShop();
  ASSERT_TRUE(shop);
  ASSERT_EQ(shop->shopItemManager->UsingItems().size(), data->ShopSkins()->Datas().size());
  const struct {
    const char* id;
    State state;
    bool watch, equip, locked, using_;
    // A pointer to member, because the expected sprite is a field of the view itself: the case
    // names the field and the loop reads it from the view under test.
    std::string ShopItemS::*bg;
  } cases[] = {
      {"arctic_scout", State::Locked, false, false, true, false, &ShopItemS::lockedBgSprite},
      {"neon_ninja", State::Unlocked, true, false, false, false, &ShopItemS::normalBgSprite},
      {"desert_nomad", State::Owned, false, true, false, false, &ShopItemS::normalBgSprite},
      {"street_runner", State::Using, false, false, false, true, &ShopItemS::usingBgSprite},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    ShopItemS* view = ViewOf(*shop, c.id);
    ASSERT_TRUE(view);
    // The state is first derived from the record alone and then checked on the view's parts, so a
    // failure shows whether the rule or the drawing is wrong.
    EXPECT_EQ(ShopItemS::StateOf(*view->HoldingData()), c.state);
    EXPECT_EQ(Shown(view->watchButton), c.watch);
    EXPECT_EQ(Shown(view->equipButton), c.equip);
    EXPECT_EQ(Shown(view->lockedGroup), c.locked);
    EXPECT_EQ(Shown(view->usingGroup), c.using_);
    EXPECT_EQ(view->bgImage->sprite, (*view).*c.bg);
    EXPECT_EQ(view->avatarImage->sprite, view->HoldingData()->Avatar);
  }
  // The streamed part runs only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ShopGUISTest, OpeningStartsOnTheSkinsWithTheItemsInUseSelectedAndPreviewed) {
  ShopGUIS* shop = OpenShop();
  // Tabs and previews share their index: 0 is the skins and 1 the vehicles.
  ASSERT_EQ(shop->SpawnedTabs().size(), 2u);
  TabS* skins = shop->SpawnedTabs()[0].Get();
  TabS* boards = shop->SpawnedTabs()[1].Get();
  EXPECT_EQ(shop->SelectingTab(), skins);
  EXPECT_TRUE(skins->isSelected);
  EXPECT_FALSE(boards->isSelected);
  // bgSprites holds the unselected picture at 0 and the selected one at 1.
  EXPECT_EQ(skins->bgImage->sprite, skins->bgSprites[1]);
  EXPECT_EQ(boards->bgImage->sprite, boards->bgSprites[0]);
  EXPECT_EQ(skins->titleText->text, "角色");
  EXPECT_EQ(boards->titleText->text, "坐骑");
  EXPECT_EQ(shop->shopItemManager->SelectingItem(), ViewOf(*shop, "street_runner"));
  EXPECT_TRUE(Shown(ViewOf(*shop, "street_runner")->selectedGroup));
  EXPECT_EQ(PreviewID(shop->previews[0].Get()), "street_runner");
  // The vehicle preview is filled on opening too, although its tab has not been selected yet.
  EXPECT_EQ(PreviewID(shop->previews[1].Get()), "city_bike");
  EXPECT_FALSE(Shown(shop->emptyGroup));
  // Both previews draw into one picture: only the selected tab's camera is on.
  EXPECT_TRUE(shop->previews[0]->previewCamera->enabled());
  EXPECT_FALSE(shop->previews[1]->previewCamera->enabled());

  // The vehicle tab lists the vehicles; a click on the selected tab does nothing.
  boards->GetComponent<engine::ui::Button>()->onClick.Invoke();
  EXPECT_EQ(shop->SelectingTab(), boards);
  EXPECT_FALSE(shop->previews[0]->previewCamera->enabled());
  EXPECT_TRUE(shop->previews[1]->previewCamera->enabled());
  // The same list is filled again from the other catalogue, so its size now follows the vehicles
  // and the selection moves to the vehicle in use.
  EXPECT_EQ(shop->shopItemManager->UsingItems().size(), data->BikeDatas()->Datas().size());
  EXPECT_EQ(shop->shopItemManager->SelectingItem(), ViewOf(*shop, "city_bike"));
  boards->Click();
  EXPECT_EQ(shop->SelectingTab(), boards);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ShopGUISTest, AClickPreviewsOnceAndNeitherBuysNorEquips) {
  ShopGUIS* shop = OpenShop();
  ShopItemS* ninja = ViewOf(*shop, "neon_ninja");
  // Goes through the Button and so checks the wiring as well; the later OnClick call reaches the
  // item directly. No Unlock comes first, so previewing does not depend on it.
  ninja->GetComponent<engine::ui::Button>()->onClick.Invoke();
  EXPECT_EQ(shop->shopItemManager->SelectingItem(), ninja);
  EXPECT_FALSE(Shown(ViewOf(*shop, "street_runner")->selectedGroup));
  EXPECT_EQ(PreviewID(shop->previews[0].Get()), "neon_ninja");
  // Selected and in use are separate: the click moves the selection and the preview, while the
  // stored choice stays with street_runner.
  EXPECT_EQ(data->ShopSkins()->UsingID(), "street_runner");
  EXPECT_FALSE(Skin("neon_ninja")->IsOwned());
  ninja->OnClick();  // already selected
  // Two clicks but one event, because the second one hits the item that is already selected.
  EXPECT_EQ(Count("preview id=neon_ninja"), 1);
}

TEST_F(ShopGUISTest, EquippingSwitchesBothViewsAndSelectsAndPreviewsTheNewItem) {
  Skin("desert_nomad")->Unlock();
  Skin("desert_nomad")->SetIsOwned(true);
  ShopGUIS* shop = OpenShop();
  ShopItemS* nomad = ViewOf(*shop, "desert_nomad");
  ShopItemS* runner = ViewOf(*shop, "street_runner");
  // The item is not clicked first, so equipping has to move the selection and the preview by
  // itself.
  nomad->equipButton->onClick.Invoke();
  EXPECT_EQ(data->ShopSkins()->UsingID(), "desert_nomad");
  // The item that was in use falls back to Owned and not to Unlocked, so its equip button returns
  // and no ad is asked for again.
  EXPECT_EQ(ShopItemS::StateOf(*Skin("street_runner")), State::Owned);
  EXPECT_TRUE(Shown(runner->equipButton));
  EXPECT_FALSE(Shown(runner->usingGroup));
  EXPECT_EQ(runner->bgImage->sprite, runner->normalBgSprite);
  EXPECT_TRUE(Shown(nomad->usingGroup));
  EXPECT_FALSE(Shown(nomad->equipButton));
  EXPECT_EQ(nomad->bgImage->sprite, nomad->usingBgSprite);
  EXPECT_EQ(shop->shopItemManager->SelectingItem(), nomad);
  EXPECT_FALSE(Shown(runner->selectedGroup));
  EXPECT_EQ(PreviewID(shop->previews[0].Get()), "desert_nomad");
  EXPECT_EQ(Count("use_shop_item id=desert_nomad"), 1);
}

TEST_F(ShopGUISTest, WatchingTheAdOwnsAndEquipsInOneStepAndNoAdGrantsNothing) {
  Skin("neon_ninja")->Unlock();
  ShopGUIS* shop = OpenShop();
  ShopItemS* ninja = ViewOf(*shop, "neon_ninja");
  ninja->watchButton->onClick.Invoke();  // no ad manager in the scene
  EXPECT_FALSE(Skin("neon_ninja")->IsOwned());
  EXPECT_TRUE(Shown(ninja->watchButton));
  // The error carries the placement name, which is "shop_buy_" followed by the item's id.
  EXPECT_TRUE(Logged("shop_buy_neon_ninja"));

  std::vector<std::string> placements;
  // Subscribed after the failed attempt, so the list holds requests from the second click alone.
  auto ads = API::Ads::AdManager::OnCallShowAds.Subscribe(
      [&](const std::string&, const std::string& where, bool) { placements.push_back(where); });
  SceneObject::Create("Ads")->AddComponent<API::Ads::AdManager>();
  ninja->watchButton->onClick.Invoke();
  // Gives the ad's result one frame to arrive before the state is read.
  Frames(1);
  // The handler refers to the local list and the event is static, so it must be unhooked before
  // the test returns.
  API::Ads::AdManager::OnCallShowAds.Unsubscribe(ads);
  EXPECT_EQ(placements, std::vector<std::string>{"shop_buy_neon_ninja"});
  // Using and not Owned: the reward puts the skin in use without a press on the equip button.
  EXPECT_EQ(ShopItemS::StateOf(*Skin("neon_ninja")), State::Using);
  EXPECT_TRUE(Shown(ninja->usingGroup));
  EXPECT_FALSE(Shown(ninja->watchButton));
  EXPECT_EQ(ninja->bgImage->sprite, ninja->usingBgSprite);
  EXPECT_EQ(shop->shopItemManager->SelectingItem(), ninja);
  EXPECT_EQ(Count("own id=neon_ninja placement=shop"), 1);
}

TEST_F(ShopGUISTest, LeavingATabOrReopeningPutsTheItemsInUseBackOnThePreviews) {
  ShopGUIS* shop = OpenShop();
  ViewOf(*shop, "neon_ninja")->OnClick();
  TabS* boards = shop->SpawnedTabs()[1].Get();
  boards->Click();
  // neon_ninja was only previewed, so switching tabs returns the skin preview to the item in use.
  EXPECT_EQ(PreviewID(shop->previews[0].Get()), "street_runner") << "leaving the tab";
  ViewOf(*shop, "hover_board")->OnClick();
  EXPECT_EQ(PreviewID(shop->previews[1].Get()), "hover_board");
  shop->Close();
  // Half a second for the window to finish closing before it is opened again.
  Frames(30);
  // The controller returns the same instance, so anything left from the last visit has to be reset
  // on opening; a constructor would not run again.
  ASSERT_EQ(GUIController::Ins()->Open<ShopGUIS>(), shop);
  Frames(1);
  EXPECT_EQ(shop->SpawnedTabs().size(), 2u) << "tabs are made once";
  EXPECT_EQ(shop->SelectingTab(), shop->SpawnedTabs()[0].Get());
  EXPECT_EQ(PreviewID(shop->previews[0].Get()), "street_runner");
  EXPECT_EQ(PreviewID(shop->previews[1].Get()), "city_bike");
  // hover_board was previewed and then dropped, and the choice in use never changed.
  EXPECT_EQ(data->BikeDatas()->UsingID(), "city_bike");
}

TEST_F(ShopGUISTest, AStaleStoredItemFallsBackToTheFirstAndAMissingPictureToThePlaceholder) {
  // Written after the catalogues have loaded but before the shop opens, so the stored id has to be
  // read later than the loading for this case to arise.
  store.SetString("using_item_skins", "retired_skin");
  // The path leads to no picture, while the rest of the record stays valid, so the item still gets
  // a view.
  Skin("neon_ninja")->Avatar = "Sprites/Skins/not_drawn_yet";
  ShopGUIS* shop = OpenShop();
  EXPECT_EQ(PreviewID(shop->previews[0].Get()), "street_runner");
  EXPECT_EQ(shop->shopItemManager->SelectingItem(), ViewOf(*shop, "street_runner"));
  // The fallback is not silent: the error quotes the id that was not found.
  EXPECT_TRUE(Logged("\"retired_skin\" names no item"));
  ShopItemS* ninja = ViewOf(*shop, "neon_ninja");
  EXPECT_EQ(ninja->avatarImage->sprite, ninja->placeholderAvatar);
  // Leaving and returning displays the item a second time, which would repeat the error if it were
  // not remembered.
  shop->SpawnedTabs()[1]->Click();
  shop->SpawnedTabs()[0]->Click();  // shown again: not told again
  EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                          [](const std::string& e) { return e.find("not_drawn_yet") != std::string::npos; }),
            1);
}

TEST_F(ShopGUISTest, ASkinWithoutAModelShowsThePlaceholderOnThePreviewAndIsToldOnce) {
  // ModelTemplate belongs to SkinDataS, not to the ShopDataS that the catalogue returns, hence the
  // cast.
  auto* ninja = dynamic_cast<SkinDataS*>(Skin("neon_ninja"));
  ninja->ModelTemplate = engine::AssetRef<engine::SceneObject>("Models/Skins/not_modelled_yet");
  ShopGUIS* shop = OpenShop();
  ShopPreviewS* preview = shop->previews[0].Get();
  ViewOf(*shop, "neon_ninja")->OnClick();
  EXPECT_TRUE(Shown(preview->missingGroup));
  // A skin that has its model must hide the placeholder again; otherwise it would stay over the
  // next preview.
  ViewOf(*shop, "street_runner")->OnClick();
  EXPECT_FALSE(Shown(preview->missingGroup));
  ViewOf(*shop, "neon_ninja")->OnClick();
  int told = 0;
  // Adds 1 for each error line naming the skin. It was previewed twice, at the start and after
  // street_runner, yet the total must be 1.
  for (const auto& e : errors) told += e.find("neon_ninja") != std::string::npos;
  EXPECT_EQ(told, 1);
}

TEST_F(ShopGUISTest, ACatalogueWithNoItemsShowsAnEmptyList) {
  ShopGUIS* shop = OpenShop();
  // The process id in the name keeps test processes running side by side out of each other's
  // directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vl_shop_empty_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Datas/_List");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the load reads it.
  std::ofstream(dir / "Datas/_List/Nothing.json")
      << R"({"type": "ListShopDataS", "ID": "nothing", "Datas": []})";
  // The root is shared by the whole process. It is put back straight after the load, or later
  // loads would look in the temporary directory.
  const std::string root = engine::Resources::root();
  engine::Resources::SetRoot(dir.string());
  auto* empty = rt->resources().Load<ListShopDataS>("Datas/_List/Nothing");
  engine::Resources::SetRoot(root);
  std::filesystem::remove_all(dir);
  // Checked only after the root is restored and the directory removed, so a failed load leaves
  // neither behind.
  ASSERT_TRUE(empty);
  TabS* tab = shop->SpawnedTabs()[1].Get();
  // The catalogue is swapped while the other tab is selected; the click that follows fills the
  // list from it.
  tab->SetShopData(empty);
  tab->Click();
  EXPECT_TRUE(shop->shopItemManager->UsingItems().empty());
  EXPECT_TRUE(Shown(shop->emptyGroup));
  EXPECT_EQ(shop->shopItemManager->SelectingItem(), nullptr);
  shop->SpawnedTabs()[0]->Click();  // leaving it: no item in use to put back
  EXPECT_FALSE(Shown(shop->emptyGroup));
  EXPECT_EQ(shop->shopItemManager->UsingItems().size(), data->ShopSkins()->Datas().size());
}

TEST_F(ShopGUISTest, TheSkinPickerSellsForCoinsOrAnAdAndPutsOwnedSkinsInUse) {
  Skin("neon_ninja")->Unlock();
  // The balance must cover the skin's price, which the later ASSERT_GE confirms, so a dearer skin
  // in the catalogue fails there with a clear reason.
  DataManagerS::SetCoin(150);
  SkinGUIS* picker = GUIController::Ins()->Open<SkinGUIS>();
  ASSERT_TRUE(picker);
  Frames(2);
  EXPECT_EQ(Count("show_select_skin"), 1);
  auto view = [&](const std::string& id) -> SkinItemS* {
    for (const auto& v : picker->list->UsingItems())
      if (v->HoldingData()->ID == id) return v.Get();
    return nullptr;
  };
  ASSERT_EQ(picker->list->UsingItems().size(), data->ShopSkins()->Datas().size());
  SkinItemS* runner = view("street_runner");
  SkinItemS* ninja = view("neon_ninja");
  SkinItemS* scout = view("arctic_scout");
  // rewardButton is not an engine Button, so neither overload of Shown takes it; its scene object
  // is wrapped in a reference instead.
  EXPECT_FALSE(Shown(engine::Ref<engine::SceneObject>(&runner->rewardButton->sceneObject())));
  EXPECT_TRUE(Shown(runner->usingGroup));
  EXPECT_EQ(runner->bgImage->sprite, runner->useBg);
  EXPECT_TRUE(Shown(scout->lockedGroup));
  EXPECT_EQ(scout->rewardButton->ID, "arctic_scout");
  EXPECT_EQ(ninja->nameText->text, Skin("neon_ninja")->Name);

  ASSERT_GE(150, Skin("neon_ninja")->Price);
  ninja->rewardButton->GetComponent<engine::ui::Button>()->onClick.Invoke();
  // The price comes from the record, so a changed price does not break the test while it stays
  // within 150.
  EXPECT_EQ(DataManagerS::Coin(), 150 - Skin("neon_ninja")->Price);
  // One press both buys the skin and puts it in use.
  EXPECT_EQ(data->ShopSkins()->UsingID(), "neon_ninja");
  EXPECT_TRUE(Shown(ninja->usingGroup));
  EXPECT_FALSE(Shown(engine::Ref<engine::SceneObject>(&ninja->rewardButton->sceneObject())));
  EXPECT_FALSE(Shown(runner->usingGroup));
  // The skin that was in use is still owned, so it now offers its use button in place of the using
  // mark.
  EXPECT_TRUE(Shown(engine::Ref<engine::SceneObject>(&runner->useButton->sceneObject())));
  EXPECT_EQ(runner->bgImage->sprite, runner->unuseBg);

  runner->useButton->onClick.Invoke();
  EXPECT_EQ(data->ShopSkins()->UsingID(), "street_runner");
  EXPECT_TRUE(Shown(runner->usingGroup));
  EXPECT_FALSE(Shown(ninja->usingGroup));
}

TEST_F(ShopGUISTest, TheWindowKeyOpensTheShopAndClosesItAgainAndAKeyWithoutScreenIsToldOnce) {
  auto* keys = SceneObject::Create("Keys")->AddComponent<ScreenKeysS>();
  // Adds a binding whose name matches no screen. P is not bound here, so its binding comes with
  // the component.
  keys->bindings.push_back({engine::Key::K, "NoSuchGUIS"});
  // The key is down for one frame, then half a second passes so that an opening or closing window
  // has settled before the next tap.
  auto tap = [&](engine::Key key) {
    engine::Keyboard::Press(key);
    Frames(1);
    engine::Keyboard::Release(key);
    Frames(30);
  };
  tap(engine::Key::P);
  ShopGUIS* shop = GUIController::Ins()->GetGUI<ShopGUIS>();
  ASSERT_TRUE(shop);
  EXPECT_TRUE(shop->sceneObject().activeSelf());
  EXPECT_EQ(shop->SelectingTab(), shop->SpawnedTabs()[0].Get());
  tap(engine::Key::P);
  // The window object still exists after the second tap and is merely inactive, so the pointer can
  // still be read.
  EXPECT_FALSE(shop->sceneObject().activeSelf());
  tap(engine::Key::K);
  tap(engine::Key::K);
  // K was tapped twice, and both taps meet the same unknown name, but just one error may mention
  // the component.
  int told = 0;
  for (const auto& e : errors) told += e.find("ScreenKeysS") != std::string::npos;
  EXPECT_EQ(told, 1);
}

}  // namespace
