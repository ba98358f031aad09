/*
 * Checks how JSON files under a scratch asset root become templates and data assets, and how
 * templates become live objects. The small component and asset types cover the field kinds under
 * test; the fixture registers them, then writes a palette and a bike that refers to it. Tests load
 * through Resources, copy with Instantiate, and compare fields, references and the shared hook
 * log. Bad files are judged by the error lines that the scratch root's log sink collects.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/assets/scratch_assets.h"
#include "engine/assets/type_registry.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Hook calls in the order they ran, as "create:" or "enable:" plus the object's name. SetUp
// empties this global so that one test's calls don't show up in the next.
std::vector<std::string> g_hooks;

// Given in JSON as its number, so the bike's "mode": 1 reads as Ride.
enum class Mode { Walk, Ride };

// A plain record nested in a component. Its own Reflect lets the reader descend into it, so an
// error can name an inner spot such as /components/0/tuning/steps/1.
struct Tuning {
  float speed = 1;
  std::vector<int> steps;
  static void Reflect(TypeBuilder<Tuning>& t) {
    t.Field("speed", &Tuning::speed).Field("steps", &Tuning::steps);
  }
};

// A record that converts itself, as time gates do.
struct Span {
  // The defaults take part in the check: a file that gives one bound is tested against the default
  // of the other.
  float lo = 0, hi = 1;
};
// nlohmann::json finds this by argument-dependent lookup, so it has to stay in Span's namespace.
// An absent key keeps the value already in s: {"hi": 4} gives 0 to 4, while {"lo": 5} leaves hi at
// 1 and throws. The BadRecord case expects that throw to come out as an error line at the record's
// path.
void from_json(const nlohmann::json& j, Span& s) {
  s.lo = j.value("lo", s.lo);
  s.hi = j.value("hi", s.hi);
  if (s.lo > s.hi) throw nlohmann::json::other_error::create(501, "lo above hi", &j);
}
// Uses the same keys as from_json, so the two have to change together.
void to_json(nlohmann::json& j, const Span& s) { j = {{"lo", s.lo}, {"hi", s.hi}}; }

class Palette : public DataAsset {
 public:
  std::vector<Color> colors;
  std::string title;
  static void Reflect(TypeBuilder<Palette>& t) {
    t.Field("colors", &Palette::colors).Field("title", &Palette::title);
  }
};

class Rider : public Component {
 public:
  int lives = 3;
  Mode mode = Mode::Walk;
  Vector3 offset;
  Tuning tuning;
  Ref<Transform> wheel;
  // Refers to a component, so the object named in the file must carry a Rider: "." is the owner
  // itself, and a child without one is refused in the WrongRefType case.
  Ref<Rider> self;
  AssetRef<Palette> palette;
  // These strings are the keys a file may use for the class. A key that isn't listed is an error,
  // and an omitted one leaves the member's default.
  static void Reflect(TypeBuilder<Rider>& t) {
    t.Field("lives", &Rider::lives)
        .Field("mode", &Rider::mode)
        .Field("offset", &Rider::offset)
        .Field("tuning", &Rider::tuning)
        .Field("wheel", &Rider::wheel)
        .Field("self", &Rider::self)
        .Field("palette", &Rider::palette);
  }
  void OnCreate() override { g_hooks.push_back("create:" + name()); }
  void OnEnable() override { g_hooks.push_back("enable:" + name()); }
};

class Wheel : public Component {
 public:
  float radius = 0.3f;
  Span span;
  static void Reflect(TypeBuilder<Wheel>& t) {
    t.Field("radius", &Wheel::radius).Field("span", &Wheel::span);
  }
  void OnCreate() override { g_hooks.push_back("create:" + name()); }
  void OnEnable() override { g_hooks.push_back("enable:" + name()); }
};

// Declares no Reflect of its own: registration still picks up the base's fields.
class BigWheel : public Wheel {};

class TemplateTest : public ::testing::Test {
 protected:
  // Registration comes before any load, because files name their classes by these strings.
  void SetUp() override {
    TypeRegistry::RegisterComponent<Rider>("Rider");
    TypeRegistry::RegisterComponent<Wheel>("Wheel");
    TypeRegistry::RegisterAsset<Palette>("Palette");
    TypeRegistry::RegisterComponent<BigWheel>("BigWheel");
    g_hooks.clear();
    // Spells colours both ways, as a hex string and as an array. Neither gives an alpha, and the
    // test expects the first to come out with alpha 1.
    Write("Datas/Palette", R"({"type": "Palette", "title": "Warm", "colors": ["#FF0000", [0, 1, 0]]})");
    // References are written as paths from the object that holds the component: "Frame/Wheel" goes
    // down two levels. Partial values are deliberate: "offset" gives only y and must read as (0,
    // 2, 0), and "span" gives only hi.
    Write("Prefabs/Bike", R"({
      "name": "Bike", "tag": "Player", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0],
      "components": [{"type": "Rider", "lives": 5, "mode": 1, "offset": {"y": 2},
                      "tuning": {"speed": 7.5, "steps": [1, 2]},
                      "wheel": "Frame/Wheel", "self": ".", "palette": "Datas/Palette"}],
      "children": [{"name": "Frame", "children": [
          {"name": "Wheel", "position": [0, 0, 1],
           "components": [{"type": "Wheel", "radius": 0.4, "span": {"hi": 4}}]}]}]
    })");
  }
  void Write(const std::string& path, const std::string& text) { assets_.Write(path, text); }

  Runtime rt;
  testing_support::ScratchAssets assets_{"vl_templates_"};
  // Another name for the sink's own list, so clearing it here also resets what the next load is
  // counted against.
  std::vector<std::string>& errors_ = assets_.errors;
};

TEST_F(TemplateTest, LoadsFieldsAndInstantiatesWithReferencesRedirected) {
  SceneObject* proto = Resources::Get().LoadTemplate("Prefabs/Bike");
  // The emptiness check keeps the failure message from indexing an empty list.
  ASSERT_NE(proto, nullptr) << (errors_.empty() ? "" : errors_[0]);
  EXPECT_FALSE(proto->inScene());
  EXPECT_TRUE(g_hooks.empty()) << "templates never run hooks";
  EXPECT_EQ(Resources::Get().LoadTemplate("Prefabs/Bike"), proto) << "loaded once";

  SceneObject* copy = Instantiate(*proto);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Bike(Clone)");
  EXPECT_EQ(copy->tag(), "Player");
  EXPECT_EQ(copy->layer(), 3);
  auto* rider = copy->GetComponent<Rider>();
  ASSERT_NE(rider, nullptr);
  EXPECT_EQ(rider->lives, 5);
  EXPECT_EQ(rider->mode, Mode::Ride);
  EXPECT_EQ(rider->offset, Vector3(0, 2, 0));
  EXPECT_FLOAT_EQ(rider->tuning.speed, 7.5f);
  EXPECT_EQ(rider->tuning.steps, (std::vector<int>{1, 2}));
  // References land on the copy, not on the template.
  Transform* wheel = copy->transform().Find("Frame/Wheel");
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(rider->wheel.Get(), wheel);
  EXPECT_EQ(rider->self.Get(), rider);
  // The bike stands at x = 1 and Frame adds no offset. The wheel's local (0, 0, 1) becomes (1, 0,
  // 0) under the yaw, so its world x is 1 + 1 = 2.
  EXPECT_NEAR(wheel->position().x, 2.0f, 1e-4f);
  EXPECT_FLOAT_EQ(wheel->sceneObject().GetComponent<Wheel>()->span.hi,
                  4.0f);  // yaw 90 turns the child's +Z into +X
  ASSERT_NE(rider->palette.Get(), nullptr);
  EXPECT_EQ(rider->palette->title, "Warm");
  EXPECT_EQ(rider->palette->colors[0], Color(1, 0, 0, 1));
  // Every creation hook of the tree before any enable hook.
  EXPECT_EQ(g_hooks, (std::vector<std::string>{"create:Bike(Clone)", "create:Wheel", "enable:Bike(Clone)",
                                               "enable:Wheel"}));
  // A copy of a live object copies its current values.
  rider->lives = 9;
  SceneObject* second = Instantiate(*copy);
  EXPECT_EQ(second->GetComponent<Rider>()->lives, 9);
  // The reference must move again to the newest copy; one still aimed at the first copy would fail
  // here.
  EXPECT_EQ(second->GetComponent<Rider>()->self.Get(), second->GetComponent<Rider>());
  EXPECT_TRUE(errors_.empty());
}

TEST_F(TemplateTest, BadInputIsOneLineNamingFileAndPathAndYieldsNothing) {
  struct Case {
    const char* name;
    const char* text;
    const char* expect;  // part of the error line
  };
  const Case cases[] = {
      {"BadJson", "{\n \"name\": \"x\",\n }", "line 3"},
      {"UnknownClass", R"({"components": [{"type": "Nope"}]})",
       "/components/0: unknown component class \"Nope\""},
      {"UnknownField", R"({"components": [{"type": "Wheel", "size": 1}]})",
       "/components/0/size: unknown field"},
      {"WrongType", R"({"components": [{"type": "Wheel", "radius": "big"}]})",
       "/components/0/radius: expected a number"},
      {"Dangling", R"({"components": [{"type": "Rider", "wheel": "Missing"}]})",
       "/components/0/wheel: dangling"},
      {"WrongRefType",
       R"({"components": [{"type": "Rider", "self": "Child"}], "children": [{"name": "Child"}]})",
       "has no such component"},
      {"MissingAsset", R"({"components": [{"type": "Rider", "palette": "Datas/None"}]})", "missing resource"},
      {"BadEnumLayer", R"({"layer": 40})", "/layer: layer must be 0..31"},
      {"BadRecord", R"({"components": [{"type": "Wheel", "span": {"lo": 5}}]})", "/components/0/span: "},
      // Beyond double range: the parser throws another kind of exception than for bad syntax.
      {"HugeNumber", "{\"components\": [\n{\"type\": \"Wheel\",\n \"radius\": 1e400}]}",
       "line 3: bad JSON: "},
      {"IntTooBig", R"({"components": [{"type": "Rider", "lives": 3000000000}]})",
       "/components/0/lives: 3000000000 is out of range (-2147483648 to 2147483647)"},
      {"IntFloatTooBig", R"({"components": [{"type": "Rider", "lives": 1e18}]})",
       "/components/0/lives: 1e+18 is out"},
      {"IntNotWhole", R"({"components": [{"type": "Rider", "lives": 2.5}]})",
       "/components/0/lives: expected a whole"},
      {"EnumTooBig", R"({"components": [{"type": "Rider", "mode": 4294967296}]})",
       "/components/0/mode: 4294967296 is out"},
      {"FloatTooBig", R"({"components": [{"type": "Wheel", "radius": -1e300}]})",
       "/components/0/radius: -1e+300 is out"},
      {"VectorTooBig", R"({"components": [{"type": "Rider", "offset": [0, 1e39, 0]}]})",
       "/components/0/offset/1: 1e+39"},
      {"VectorKeyTooBig", R"({"position": {"z": 4e38}})", "/position/z: 4e+38 is out of range for a float"},
      {"ListTooBig", R"({"components": [{"type": "Rider", "tuning": {"steps": [1, -2147483649]}}]})",
       "/components/0/tuning/steps/1: -2147483649 is out"},
      {"AssetBadColor", R"({"type": "Palette", "colors": [[0, 1e300, 0]]})", "/colors/0/1: 1e+300 is out"},
  };
  for (const Case& c : cases) {
    errors_.clear();
    // Every case gets a file of its own, so no result cached for an earlier path can answer for
    // it.
    Write(std::string("Bad/") + c.name, c.text);
    EXPECT_EQ(Resources::Get().LoadTemplate(std::string("Bad/") + c.name), nullptr) << c.name;
    // Exactly one line: a second message for the same fault fails the case as surely as silence
    // does.
    ASSERT_EQ(errors_.size(), 1u) << c.name;
    EXPECT_NE(errors_[0].find(std::string("Bad/") + c.name + ".json"), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find(c.expect), std::string::npos) << c.name << ": " << errors_[0];
  }
  errors_.clear();
  EXPECT_EQ(Resources::Get().LoadTemplate("Nowhere/Thing"), nullptr);
  EXPECT_EQ(Resources::Get().LoadTemplate("../etc/passwd"), nullptr);
  EXPECT_EQ(Resources::Get().Load<Palette>("Prefabs/Bike"), nullptr);  // a template, not a data asset
  // One line for each of the three refused loads: a missing file, a path that climbs out of the
  // root, and a resource of the wrong kind.
  EXPECT_EQ(errors_.size(), 3u);
}

TEST_F(TemplateTest, ASubclassWithoutReflectInheritsItsBaseFields) {
  Write("Prefabs/Big", R"({"components": [{"type": "BigWheel", "radius": 2.5}]})");
  SceneObject* proto = Resources::Get().LoadTemplate("Prefabs/Big");
  ASSERT_NE(proto, nullptr) << (errors_.empty() ? "" : errors_[0]);
  // radius is declared in Wheel, so the value arrives only if BigWheel was registered with the
  // inherited Reflect.
  EXPECT_FLOAT_EQ(proto->GetComponent<BigWheel>()->radius, 2.5f);
}

TEST_F(TemplateTest, AsynchronousLoadCompletesOnTheMainThreadInALaterFrame) {
  auto request = Resources::Get().LoadAsync("Datas/Palette");
  EXPECT_FALSE(request->isDone);
  // Completion is delivered by Frame, so waiting without running frames would not end. The bound
  // of 200 turns a stuck load into a failure instead of a hang.
  for (int i = 0; i < 200 && !request->isDone; ++i) {
    rt.Frame(1.0f / 60.0f);
    // Gives the background read real time; the frames alone could run out before the file is in.
    if (!request->isDone) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(request->isDone);
  auto* palette = request->As<Palette>();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->name(), "Palette");
  // The plain load returns the very object the request produced, so both routes share one cache.
  EXPECT_EQ(Resources::Get().Load<Palette>("Datas/Palette"), palette);
  auto missing = Resources::Get().LoadAsync("Datas/Gone");
  for (int i = 0; i < 200 && !missing->isDone; ++i) {
    rt.Frame(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(missing->isDone);
  // A failed load still completes, with a null asset, so callers have to check the asset as well
  // as isDone.
  EXPECT_EQ(missing->asset, nullptr);
}

}  // namespace
