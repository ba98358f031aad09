// Templates built a slice at a time: the tree, its references and its errors come out as a build in one
// go gives them, and an asynchronous load spends at most its budget of entries in a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/scratch_assets.h"
#include "engine/assets/template_reader.h"
#include "engine/assets/type_registry.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

using namespace engine;

namespace {

class Rung : public Component {
 public:
  int index = 0;
  Ref<Transform> next;
  Ref<Rung> first;
  static void Reflect(TypeBuilder<Rung>& t) {
    t.Field("index", &Rung::index).Field("next", &Rung::next).Field("first", &Rung::first);
  }
};

// A ladder of `rungs` groups (a rung with a child holding a nested copy of Prefabs/Step), each pointing
// at the next group and at the first rung; `bad` (when not empty) replaces the last rung's index.
std::string Ladder(int rungs, const std::string& bad = "") {
  std::string text = R"({"children": [)";
  for (int i = 0; i < rungs; ++i) {
    const std::string next = i + 1 < rungs ? "R" + std::to_string(i + 1) : "R0";
    const std::string index = i + 1 == rungs && !bad.empty() ? bad : std::to_string(i);
    text +=
        std::string(i ? "," : "") + R"({"name": "R)" + std::to_string(i) +
        R"(", "components": [{"type": "Rung", "index": )" + index + R"(, "next": ")" + next +
        R"(", "first": "R0"}], "children": [{"name": "Foot", "children": [{"template": "Prefabs/Step"}]}]})";
  }
  return text + "]}";
}

// Names, order, fields and references of a ladder, prototype or copy alike.
void ExpectLadder(const SceneObject& root, int rungs) {
  ASSERT_EQ(root.children().size(), static_cast<std::size_t>(rungs));
  const Rung* first = root.children()[0]->GetComponent<Rung>();
  for (int i = 0; i < rungs; ++i) {
    const SceneObject& rung = *root.children()[static_cast<std::size_t>(i)];
    ASSERT_EQ(rung.name(), "R" + std::to_string(i));
    const Rung* r = rung.GetComponent<Rung>();
    ASSERT_NE(r, nullptr) << i;
    EXPECT_EQ(r->index, i);
    EXPECT_EQ(r->next.Get(), &root.children()[static_cast<std::size_t>((i + 1) % rungs)]->transform()) << i;
    EXPECT_EQ(r->first.Get(), first) << i;
    const Transform* step = rung.transform().Find("Foot/Step");
    ASSERT_NE(step, nullptr) << i;
    EXPECT_NE(step->sceneObject().GetComponent<Rung>(), nullptr) << i;
    EXPECT_FALSE(step->sceneObject().activeSelf()) << "the nested copy keeps its flag";
  }
}

class SlicedBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TypeRegistry::RegisterComponent<Rung>("Rung");
    assets_.Write("Prefabs/Step", R"({"active": false, "components": [{"type": "Rung", "index": 99}]})");
  }
  testing_support::ScratchAssets assets_{"vl_sliced_build_"};
  Runtime rt;
};

TEST_F(SlicedBuildTest, AnySliceSizeBuildsTheTreeAndTheErrorsOfABuildInOneGo) {
  constexpr int kRungs = 40;
  struct Case {
    std::string json;
    std::string error;  // empty: it builds
  };
  std::string dangling = Ladder(kRungs);
  dangling.replace(dangling.find(R"("next": "R1")"), 12, R"("next": "R404")");
  const std::vector<Case> cases = {
      {Ladder(kRungs), ""},
      {Ladder(kRungs, R"("x")"), "/children/39/components/0/index: expected a whole number"},
      {dangling, "/children/0/components/0/next: dangling reference: no object \"R404\""},
  };
  for (const Case& c : cases) {
    const nlohmann::json j = nlohmann::json::parse(c.json);
    std::unique_ptr<SceneObject> whole;
    std::unique_ptr<DataAsset> asset;
    std::string wholeError;
    const bool built = BuildResource("Prefabs/Ladder", "Prefabs/Ladder.json", j, whole, asset, wholeError);
    ASSERT_EQ(built, c.error.empty()) << wholeError;
    if (built) {
      ExpectLadder(*whole, kRungs);
    } else {
      EXPECT_NE(wholeError.find(c.error), std::string::npos) << wholeError;
    }
    for (std::size_t slice : {1u, 3u, 7u, 64u}) {
      ResourceBuilder builder("Prefabs/Ladder", "Prefabs/Ladder.json", j);
      int steps = 0;
      while (!builder.done()) {
        // A step stops once past its budget, by one entry or one nested copy (two entries here) at most.
        EXPECT_LE(builder.Step(slice), slice + 2) << slice;
        ++steps;
      }
      std::unique_ptr<SceneObject> sliced;
      std::string error;
      ASSERT_EQ(builder.Finish(sliced, asset, error), built) << slice << ": " << error;
      EXPECT_EQ(error, wholeError) << slice;
      if (!built) continue;
      EXPECT_GT(steps, 1) << slice;
      ExpectLadder(*sliced, kRungs);
    }
  }
}

// A load read on a worker builds kBuildEntriesPerFrame entries a frame; a second request of the path
// completes with the first, and a load that cannot wait gets the tree at once, which the slow load
// then hands out too.
TEST_F(SlicedBuildTest, AnAsynchronousLoadBuildsItsBudgetAFrame) {
  // Each rung is five entries (three objects, two components) and two references.
  const int rungs = static_cast<int>(kBuildEntriesPerFrame);
  assets_.Write("Prefabs/Ladder", Ladder(rungs));
  assets_.Write("Prefabs/Other", Ladder(rungs));
  Resources& resources = rt.resources();
  auto first = resources.LoadAsync("Prefabs/Ladder");
  auto other = resources.LoadAsync("Prefabs/Other");
  resources.FinishReadsInFlight();
  auto second = resources.LoadAsync("Prefabs/Ladder");
  int frames = 0;
  std::size_t most = 0;
  SceneObject* early = nullptr;
  while (!(first->isDone && other->isDone) && frames < 100) {
    resources.FinishReadsInFlight();
    const std::size_t before = resources.entriesBuilt();
    rt.Frame(1.0f / 60.0f);
    ++frames;
    most = std::max(most, resources.entriesBuilt() - before);
    EXPECT_EQ(first->isDone, second->isDone) << frames;
    if (frames == 2) {
      ASSERT_FALSE(other->isDone);
      early = resources.LoadTemplate("Prefabs/Other");
      ASSERT_NE(early, nullptr);
    }
  }
  ASSERT_TRUE(first->isDone && other->isDone);
  EXPECT_TRUE(assets_.errors.empty()) << assets_.errors.front();
  // Past the budget by one entry at most, and by Prefabs/Step's own build on its first use.
  EXPECT_LE(most, kBuildEntriesPerFrame + 1 + 2);
  EXPECT_GE(most, kBuildEntriesPerFrame);
  // The first ladder's entries and references a budget a frame, then the other's, built meanwhile.
  EXPECT_GE(frames, 7);
  ASSERT_NE(first->As<SceneObject>(), nullptr);
  EXPECT_EQ(second->asset, first->asset);
  EXPECT_EQ(resources.LoadTemplate("Prefabs/Ladder"), first->asset);
  ExpectLadder(*first->As<SceneObject>(), rungs);
  EXPECT_EQ(other->asset, early) << "the tree the cache holds, built once";
}

}  // namespace
