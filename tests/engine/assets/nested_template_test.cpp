/*
 * Checks templates that include other templates: how the included tree is copied, overridden and
 * extended, and where references land afterwards. The fixture writes a player, a template that
 * wraps it, and a level that includes both. One helper then checks the whole level, and the
 * synchronous, asynchronous and instantiated trees all go through it. Its pointer comparisons fail
 * if a reference still leads into the tree it was copied from. Other tests cover the error line
 * for each kind of bad nesting and building from JSON already in memory.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/assets/scratch_assets.h"
#include "engine/assets/template_reader.h"
#include "engine/assets/type_registry.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Covers the kinds of field an override has to handle: plain values, and references to a component
// on another object, to a component on the same object, and to an object. In the files a reference
// is written as an object path, and the type of the Ref decides what is taken from that object.
class Seat : public Component {
 public:
  int lives = 3;
  float speed = 1;
  Ref<Transform> wheel;
  Ref<Seat> self;
  Ref<SceneObject> buddy;
  static void Reflect(TypeBuilder<Seat>& t) {
    t.Field("lives", &Seat::lives)
        .Field("speed", &Seat::speed)
        .Field("wheel", &Seat::wheel)
        .Field("self", &Seat::self)
        .Field("buddy", &Seat::buddy);
  }
};

class Spinner : public Component {
 public:
  float radius = 0.3f;
  static void Reflect(TypeBuilder<Spinner>& t) { t.Field("radius", &Spinner::radius); }
};

// Has no fields or Reflect of its own and is registered under its own name. It lets the tests
// check that an override written for the base class finds a derived component.
class BigSpinner : public Spinner {};

// Sits outside the included tree and points into it, which tests references going from the
// including file into a copy.
class Follow : public Component {
 public:
  Ref<Transform> target;
  Ref<Seat> seat;
  static void Reflect(TypeBuilder<Follow>& t) {
    t.Field("target", &Follow::target).Field("seat", &Follow::seat);
  }
};

// A valid resource of the wrong kind, for the case where "template" names a data asset.
class Note : public DataAsset {
 public:
  std::string text;
  static void Reflect(TypeBuilder<Note>& t) { t.Field("text", &Note::text); }
};

class NestedTemplateTest : public ::testing::Test {
 protected:
  // Types are registered before any file is loaded, since the files name them. Player leaves
  // lives, speed and radius out, so the class defaults 3, 1 and 0.3 show wherever no override
  // applies.
  void SetUp() override {
    TypeRegistry::RegisterComponent<Seat>("Seat");
    TypeRegistry::RegisterComponent<Spinner>("Spinner");
    TypeRegistry::RegisterComponent<BigSpinner>("BigSpinner");
    TypeRegistry::RegisterComponent<Follow>("Follow");
    TypeRegistry::RegisterAsset<Note>("Note");
    Write("Datas/Note", R"({"type": "Note", "text": "hi"})");
    Write("Prefabs/Player", R"({
      "tag": "Rider", "position": [0, 5, 0],
      "components": [{"type": "Seat", "wheel": "Body/Wheel", "self": "."}],
      "children": [{"name": "Body", "children": [
          {"name": "Wheel", "components": [{"type": "Spinner"}]},
          {"name": "Light", "components": [{"type": "BigSpinner"}]}]}]
    })");
    // A nested root: the file's own name, the nested tree, one override.
    Write("Prefabs/FastPlayer",
          R"({"template": "Prefabs/Player", "overrides": {".": {"Seat": {"speed": 9}}}})");
    // The first child uses everything an include may add: its own name, tag and position,
    // overrides at three paths, an extra component and an extra child. The second is included with
    // no changes, to show that nothing leaks from its neighbour. Camera comes last, yet "buddy" in
    // the first child refers to it, so references can only be resolved once the whole tree is
    // built.
    Write("Prefabs/Level", R"({
      "children": [
        {"template": "Prefabs/Player", "name": "Hero", "tag": "Player", "position": [1, 0, 0],
         "overrides": {".": {"Seat": {"lives": 7, "buddy": "Camera"}},
                       "Body/Wheel": {"Spinner": {"radius": 2, "enabled": false}},
                       "Body/Light": {"Spinner": {"radius": 4}}},
         "components": [{"type": "Spinner", "radius": 5, "enabled": false}],
         "children": [{"name": "Hat"}]},
        {"template": "Prefabs/FastPlayer"},
        {"name": "Camera", "components": [{"type": "Follow", "target": "Hero/Body/Wheel", "seat": "Hero"}]}]
    })");
  }
  void Write(const std::string& path, const std::string& text) { assets_.Write(path, text); }
  std::string FirstError() const { return errors_.empty() ? "" : errors_[0]; }

  // Checks the level tree, prototype or instance alike: everything must point inside `level` itself.
  void ExpectLevel(const SceneObject& level) {
    // A fatal assertion in a helper ends only the helper; the calling test goes on with its next
    // statement.
    ASSERT_EQ(level.children().size(), 3u);
    const SceneObject& hero = *level.children()[0];
    EXPECT_EQ(hero.name(), "Hero");
    EXPECT_EQ(hero.tag(), "Player");
    // The including file's position replaces Player's (0, 5, 0); the two are not added.
    EXPECT_EQ(hero.transform().localPosition(), Vector3(1, 0, 0));
    const auto* seat = hero.GetComponent<Seat>();
    ASSERT_NE(seat, nullptr);
    EXPECT_EQ(seat->lives, 7);
    EXPECT_FLOAT_EQ(seat->speed, 1);
    Transform* wheel = hero.transform().Find("Body/Wheel");
    ASSERT_NE(wheel, nullptr);
    // Player's file says "Body/Wheel" relative to its own root. In the level that object is at
    // "Hero/Body/Wheel", so the reference has to be carried over to the copy and not looked up
    // again from the level's root.
    EXPECT_EQ(seat->wheel.Get(), wheel) << "the nested template's own reference lands on this copy";
    EXPECT_EQ(seat->self.Get(), seat);
    EXPECT_EQ(seat->buddy.Get(),
              level.transform().Find("Camera") ? &level.transform().Find("Camera")->sceneObject() : nullptr)
        << "override references are paths from the including file's root";
    const auto* spin = wheel->sceneObject().GetComponent<Spinner>();
    EXPECT_FLOAT_EQ(spin->radius, 2);
    EXPECT_FALSE(spin->enabled());
    EXPECT_FLOAT_EQ(hero.transform().Find("Body/Light")->sceneObject().GetComponent<BigSpinner>()->radius, 4)
        << "a class names its subclasses too";
    // Extra component after the nested ones, extra child after the nested children.
    ASSERT_GE(hero.components().size(), 3u);
    // Authored components start at index 1: the nested Seat comes first, and the Spinner added by
    // the level follows at index 2.
    EXPECT_NE(dynamic_cast<Seat*>(hero.components()[1].get()), nullptr);
    auto* extra = dynamic_cast<Spinner*>(hero.components()[2].get());
    ASSERT_NE(extra, nullptr);
    EXPECT_FLOAT_EQ(extra->radius, 5);
    EXPECT_FALSE(extra->enabled());
    ASSERT_EQ(hero.children().size(), 2u);
    EXPECT_EQ(hero.children()[0]->name(), "Body");
    EXPECT_EQ(hero.children()[1]->name(), "Hat");

    // Nested two deep, untouched by the first copy's overrides.
    const SceneObject& fast = *level.children()[1];
    // Neither the level nor FastPlayer's file gives a name, so the included file's own name is
    // used and not that of the Player inside it. Tag and position come through both includes
    // unchanged.
    EXPECT_EQ(fast.name(), "FastPlayer");
    EXPECT_EQ(fast.tag(), "Rider");
    EXPECT_EQ(fast.transform().localPosition(), Vector3(0, 5, 0));
    const auto* fastSeat = fast.GetComponent<Seat>();
    EXPECT_EQ(fastSeat->lives, 3);
    // The 9 comes from FastPlayer's override, while lives above stays at 3 although the first copy
    // set it to 7.
    EXPECT_FLOAT_EQ(fastSeat->speed, 9);
    EXPECT_EQ(fastSeat->wheel.Get(), fast.transform().Find("Body/Wheel"));
    EXPECT_EQ(fastSeat->self.Get(), fastSeat);
    EXPECT_FLOAT_EQ(fast.transform().Find("Body/Wheel")->sceneObject().GetComponent<Spinner>()->radius, 0.3f);

    const auto* follow = level.children()[2]->GetComponent<Follow>();
    // The path "Hero/Body/Wheel" uses the name the level gave to the copy, so that name must be
    // applied before references are resolved.
    EXPECT_EQ(follow->target.Get(), wheel) << "outer references reach into the nested copy";
    EXPECT_EQ(follow->seat.Get(), seat);
  }

  // Declared before the scratch assets, so the runtime is there when they are set up and is
  // destroyed after them.
  Runtime rt;
  testing_support::ScratchAssets assets_{"vl_nested_"};
  std::vector<std::string>& errors_ = assets_.errors;
};

TEST_F(NestedTemplateTest, CopiesNestedTreesWithOverridesExtrasAndReferencesAcrossTheBoundary) {
  SceneObject* level = Resources::Get().LoadTemplate("Prefabs/Level");
  ASSERT_NE(level, nullptr) << FirstError();
  ExpectLevel(*level);
  // The included templates are loaded in their own right and left as authored.
  SceneObject* player = Resources::Get().LoadTemplate("Prefabs/Player");
  ASSERT_NE(player, nullptr);
  // Building the level copied this prototype. Had it been changed in place, it would now be called
  // Hero, have 7 lives, a wheel radius of 2 and a second child, Hat.
  EXPECT_EQ(player->name(), "Player");
  EXPECT_EQ(player->GetComponent<Seat>()->lives, 3);
  EXPECT_FLOAT_EQ(player->transform().Find("Body/Wheel")->sceneObject().GetComponent<Spinner>()->radius,
                  0.3f);
  EXPECT_EQ(player->GetComponent<Seat>()->wheel.Get(), player->transform().Find("Body/Wheel"));
  EXPECT_EQ(player->children().size(), 1u);

  SceneObject* copy = Instantiate(*level);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->inScene());
  // The copy must pass the same checks as its prototype. Since they compare addresses within the
  // tree passed in, a reference still pointing into the prototype fails here.
  ExpectLevel(*copy);
  EXPECT_TRUE(errors_.empty()) << FirstError();
}

TEST_F(NestedTemplateTest, BadNestingIsOneLineNamingFileJsonPathAndNestedPath) {
  // The two files include each other and are used after the table below, since which chain is
  // reported depends on where loading starts.
  Write("Bad/CycleA", R"({"children": [{"template": "Bad/CycleB"}]})");
  Write("Bad/CycleB", R"({"children": [{"name": "X"}, {"template": "Bad/CycleA"}]})");
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> expect;  // parts of the error line
  };
  // Each case breaks one thing, and the expected parts show where the blame goes: the path inside
  // the including file first, then the nested template or override concerned. Object paths are
  // written into the location as they stand, so "Body/Tail" appears as /overrides/Body/Tail. Class
  // names, field names, value types and references are each checked inside overrides too.
  const Case cases[] = {
      {"Missing",
       R"({"children": [{"template": "Prefabs/Nope"}]})",
       {"/children/0/template: nested template \"Prefabs/Nope\"", "missing resource"}},
      {"DataAsset",
       R"({"template": "Datas/Note"})",
       {"/template: nested template \"Datas/Note\"", "Note.json: is a data asset"}},
      {"Self",
       R"({"children": [{"template": "Bad/Self"}]})",
       {"/children/0/template: nested template \"Bad/Self\"", "cycle: Bad/Self -> Bad/Self"}},
      {"NotAPath", R"({"template": 3})", {"/template: expected a resource path"}},
      {"OverridesAlone", R"({"overrides": {}})", {"/overrides: \"overrides\" needs a \"template\""}},
      {"NoObject",
       R"({"template": "Prefabs/Player", "overrides": {"Body/Tail": {"Seat": {}}}})",
       {"/overrides/Body/Tail: override of \"Body/Tail\": no such object in \"Prefabs/Player\""}},
      {"NoComponent",
       R"({"template": "Prefabs/Player", "overrides": {"Body": {"Seat": {"lives": 1}}}})",
       {"/overrides/Body/Seat: override of \"Body\": no Seat component in \"Prefabs/Player\""}},
      {"UnknownClass",
       R"({"template": "Prefabs/Player", "overrides": {".": {"Saddle": {}}}})",
       {"/overrides/./Saddle: override of \".\": unknown component class \"Saddle\""}},
      {"UnknownField",
       R"({"template": "Prefabs/Player", "overrides": {".": {"Seat": {"seats": 2}}}})",
       {"/overrides/./Seat/seats: override of \".\": unknown field \"seats\" of Seat"}},
      {"BadValue",
       R"({"template": "Prefabs/Player", "overrides": {"Body/Wheel": {"Spinner": {"radius": "big"}}}})",
       {"/overrides/Body/Wheel/Spinner/radius: expected a number"}},
      {"DanglingOverrideRef",
       R"({"template": "Prefabs/Player", "overrides": {".": {"Seat": {"buddy": "Nobody"}}}})",
       {"/overrides/./Seat/buddy: dangling reference"}},
  };
  for (const Case& c : cases) {
    // Failures add to one list, so it is emptied to make the count of one hold for this case
    // alone.
    errors_.clear();
    const std::string path = std::string("Bad/") + c.name;
    Write(path, c.text);
    EXPECT_EQ(Resources::Get().LoadTemplate(path), nullptr) << c.name;
    ASSERT_EQ(errors_.size(), 1u) << c.name << ": " << FirstError();
    // The slash after the file name requires the line to go on with a location inside the
    // including file, even when the fault lies in the nested one.
    EXPECT_NE(errors_[0].find(path + ".json: /"), std::string::npos) << errors_[0];
    for (const std::string& part : c.expect)
      EXPECT_NE(errors_[0].find(part), std::string::npos) << c.name << ": " << errors_[0];
  }
  // A cycle through another file names the whole chain, from whichever end it is entered.
  for (const auto& [entry, chain] : {std::pair{"Bad/CycleA", "Bad/CycleA -> Bad/CycleB -> Bad/CycleA"},
                                     std::pair{"Bad/CycleB", "Bad/CycleB -> Bad/CycleA -> Bad/CycleB"}}) {
    errors_.clear();
    EXPECT_EQ(Resources::Get().LoadTemplate(entry), nullptr) << entry;
    ASSERT_EQ(errors_.size(), 1u) << entry;
    // By the second round both files have already been visited and refused. The new entry must
    // still give its own line with the full chain, not a pointer to the earlier error.
    EXPECT_NE(errors_[0].find(std::string(entry) + ".json: /children/"), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find(std::string("cycle: ") + chain), std::string::npos) << errors_[0];
  }
  // The good templates loaded along the way still load.
  errors_.clear();
  // Player was included by many of the refused files; their failures must not mark it as failed
  // too.
  EXPECT_NE(Resources::Get().LoadTemplate("Prefabs/Player"), nullptr);
  EXPECT_TRUE(errors_.empty()) << FirstError();
}

TEST_F(NestedTemplateTest, AsynchronousLoadsBuildNestedTemplatesOnTheMainThread) {
  Write("Bad/AsyncMissing", R"({"children": [{"template": "Prefabs/Gone"}]})");
  auto level = Resources::Get().LoadAsync("Prefabs/Level");
  // Both requests are under way together, so the broken one must not disturb the good one, and
  // only its error may be reported.
  auto broken = Resources::Get().LoadAsync("Bad/AsyncMissing");
  // The frames let the requests finish, and the sleep gives background work time to run. After 200
  // rounds the assertions below report a request that is still open.
  for (int i = 0; i < 200 && !(level->isDone && broken->isDone); ++i) {
    rt.Frame(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(level->isDone);
  auto* root = level->As<SceneObject>();
  ASSERT_NE(root, nullptr) << FirstError();
  ExpectLevel(*root);
  // A direct load afterwards returns the same pointer, so the asynchronous result is the shared
  // prototype and not a second build.
  EXPECT_EQ(Resources::Get().LoadTemplate("Prefabs/Level"), root);
  ASSERT_TRUE(broken->isDone);
  EXPECT_EQ(broken->asset, nullptr);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("AsyncMissing.json: /children/0/template: nested template \"Prefabs/Gone\""),
            std::string::npos)
      << errors_[0];
}

TEST_F(NestedTemplateTest, BuildingFromParsedJsonLoadsNestedTemplatesThroughTheRuntime) {
  // The builder fills one of these two owners, depending on what the JSON describes; here it is
  // the object prototype.
  std::unique_ptr<SceneObject> proto;
  std::unique_ptr<DataAsset> asset;
  std::string error;
  const auto j = nlohmann::json::parse(R"({"template": "Prefabs/Player", "name": "P2"})");
  // "Inline/P2.json" was never written; the path only labels the resource. Prefabs/Player is still
  // read from the scratch directory, and the outer name P2 replaces the nested one.
  ASSERT_TRUE(BuildResource("Inline/P2", "Inline/P2.json", j, proto, asset, error)) << error;
  EXPECT_EQ(proto->name(), "P2");
  EXPECT_EQ(proto->GetComponent<Seat>()->wheel.Get(), proto->transform().Find("Body/Wheel"));
}

}  // namespace
