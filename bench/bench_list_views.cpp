// A shop-sized list: 30 item views (avatar, name, price) in a vertical layout inside a masked scroll
// view. BM_ListScrollFrame: one host frame with a wheel step over the list (alternating up and down,
// so it keeps moving) and a finger drag on it. BM_ListRedisplay: the list shown again with 30 items
// (views reused, texts and sprites set). allocationsPerFrame: once warm neither may allocate.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "allocation_count.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "kodo/gui/ui/list_item_view.h"

namespace {

using namespace engine;
using namespace engine::ui;

// A row's data borrows its strings: both pointers lead into vectors owned by ListScene. They
// default to null and ResetView dereferences them unchecked, so both must be set before an Item is
// displayed.
struct Item {
  const std::string* name = nullptr;
  const std::string* avatar = nullptr;
  int price = 0;
};

class ItemRow : public KodoExtension::GUI::ItemView<Item> {
 public:
  Ref<Text> name;
  Ref<Text> price;
  Ref<Image> avatar;
  // Copies the held item into the row's widgets. Name and avatar are compared first, so an
  // unchanged string is not written again; the price is formatted and assigned on each call.
  void ResetView() override {
    const Item& item = HoldingData();
    if (name->text != *item.name) name->text.assign(*item.name);
    if (avatar->sprite != *item.avatar) avatar->sprite.assign(*item.avatar);
    // Formatting on the stack needs no temporary string. The longest 32-bit value, -2147483648,
    // takes 11 characters and a terminator, so 16 bytes always suffice and n is the exact length.
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%d", item.price);
    price->text.assign(digits, static_cast<std::size_t>(n));
  }
};

class ItemList : public KodoExtension::GUI::ListItemView<ItemRow, Item> {};

struct ListScene {
  // Declared first so that the runtime exists before the constructor body creates scene objects.
  Runtime rt;
  EventSystem* es = nullptr;
  ItemList* list = nullptr;
  ScrollRect* scroll = nullptr;
  // Backing storage for the pointers in items; growing either vector after items is filled could
  // leave those pointers dangling.
  std::vector<std::string> names, avatars;
  std::vector<Item> items;

  ListScene() {
    Screen::SetSize(720, 1280);
    es = &EventSystem::Ensure();
    SceneObject* root = SceneObject::Create("Canvas");
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    SceneObject* view = SceneObject::Create("Viewport", root);
    RectTransform::Require(*view).SetSizeDelta({640, 900});
    view->AddComponent<Image>();
    view->AddComponent<RectMask2D>();
    SceneObject* content = SceneObject::Create("Content", view);
    RectTransform& c = RectTransform::Require(*content);
    c.anchorMin = {0, 1};
    c.anchorMax = {0, 1};
    c.SetPivot({0, 1});
    // Each row takes 120 units plus 4 of spacing, so 30 rows give 3720. That is far taller than
    // the 900-unit viewport, which leaves the list room to scroll.
    c.SetSizeDelta({640, 30 * 124.0f});
    content->AddComponent<VerticalLayoutGroup>()->spacing = 4;
    for (int i = 0; i < 30; ++i) {
      SceneObject* row = SceneObject::Create("Row", content);
      RectTransform::Require(*row).SetSizeDelta({640, 120});
      row->AddComponent<Image>();
      auto* r = row->AddComponent<ItemRow>();
      SceneObject* a = SceneObject::Create("Avatar", row);
      r->avatar = a->AddComponent<Image>();
      r->name = SceneObject::Create("Name", row)->AddComponent<Text>();
      r->price = SceneObject::Create("Price", row)->AddComponent<Text>();
      names.push_back("皮肤 " + std::to_string(i));
      // Thirty rows share six sprite paths: rows 1, 7 and 13 all use skin_1.
      avatars.push_back("Sprites/Skins/skin_" + std::to_string(i % 6));
    }
    // A second loop, because push_back may reallocate and move the strings. Addresses are taken
    // only once both vectors have their final size.
    for (int i = 0; i < 30; ++i)
      items.push_back({&names[static_cast<std::size_t>(i)], &avatars[static_cast<std::size_t>(i)], 100 * i});
    list = content->AddComponent<ItemList>();
    scroll = view->AddComponent<ScrollRect>();
    scroll->content = &c;
    scroll->horizontal = false;
    list->Display(items);
    for (int i = 0; i < 3; ++i) rt.Frame(1.0f / 60);
    // Warm every path once: a drag, both wheel directions, a redisplay.
    es->PointerDown(0, {360, 640});
    es->PointerMove(0, {360, 700});
    es->PointerUp(0, {360, 700});
    es->Scroll({360, 640}, {0, -1});
    es->Scroll({360, 640}, {0, 1});
    list->Display(items);
    rt.Frame(1.0f / 60);
  }
  // Undoes the global screen size set by the constructor. This body runs before the members are
  // destroyed, so the runtime is still alive here.
  ~ListScene() { Screen::Reset(); }
};

void BM_ListScrollFrame(benchmark::State& state) {
  Log::SetStderr(false);
  ListScene s;
  long allocations = 0;
  float lines = -1;
  for (auto _ : state) {
    bench_support::WarmFrame warm;
    s.es->Scroll({360, 640}, {0, lines});
    lines = -lines;
    // A whole gesture per iteration: press, two moves of 40 units and release, all delivered
    // before the frame runs. Pointer 0 is up again when the next iteration presses it.
    s.es->PointerDown(0, {360, 640});
    s.es->PointerMove(0, {360, 600});
    s.es->PointerMove(0, {360, 560});
    s.es->PointerUp(0, {360, 560});
    s.rt.Frame(1.0f / 60);
    allocations += warm.Made();
  }
  bench_support::ReportAllocations(state, allocations, static_cast<double>(state.iterations()));
  Log::SetStderr(true);
}
BENCHMARK(BM_ListScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_ListRedisplay(benchmark::State& state) {
  Log::SetStderr(false);
  ListScene s;
  long allocations = 0;
  for (auto _ : state) {
    bench_support::WarmFrame warm;
    // No frame runs in this loop, so the time covers the Display call and not the frame work that
    // follows it.
    s.list->Display(s.items);
    allocations += warm.Made();
  }
  // A list showing too few rows would look cheap, so a wrong count fails the run instead of
  // reporting allocations.
  if (s.list->UsingItems().size() != 30)
    state.SkipWithError("the list does not show its 30 items");
  else
    bench_support::ReportAllocations(state, allocations, static_cast<double>(state.iterations()));
  Log::SetStderr(true);
}
BENCHMARK(BM_ListRedisplay)->Unit(benchmark::kMicrosecond);

}  // namespace
