// Asset files written to hurt: numbers at and past the edge of their field, broken references used
// every frame, trees too deep or too big, files too large.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/assets/resources.h"
#include "engine/assets/scratch_assets.h"
#include "engine/assets/template_reader.h"
#include "engine/assets/type_registry.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The values leave 0 and 3 unnamed, so a number can fit the underlying int and still be refused
// because no enumerator has it.
enum class Gear { Low = 1, High = 2 };

}  // namespace

// A specialization has to be declared in a namespace that encloses the template, which is why the
// unnamed namespace is closed before it and opened again after. It must also come before the first
// use of the field codec for Gear.
template <>
struct engine::EnumNames<Gear> {
  static constexpr bool kDefined = true;
  static constexpr std::array<std::pair<Gear, const char*>, 2> kValues{
      {{Gear::Low, "Low"}, {Gear::High, "High"}}};
};

namespace {

// The smallest data asset that can fail: one int field, which the tests fill with overflowing,
// mistyped and valid values.
class Crate : public DataAsset {
 public:
  int count = 0;
  static void Reflect(TypeBuilder<Crate>& t) { t.Field("count", &Crate::count); }
};

// Carries a reference to a data asset, so that a template can be refused because of a file other
// than its own.
class Holder : public Component {
 public:
  AssetRef<Crate> crate;
  static void Reflect(TypeBuilder<Holder>& t) { t.Field("crate", &Holder::crate); }
};

// Reads `text` as one field of type T: "" when it loads as `expect`, else the error.
template <class T>
std::string ReadAs(const std::string& text, T expect) {
  LoadContext ctx;
  // The file name becomes the first part of an error. The value is the whole document, so its JSON
  // path is just "/", and each refusal starts with "f: /: ".
  ctx.file = "f";
  T value{};
  if (!FieldCodec<T>::Read(nlohmann::json::parse(text), value, ctx)) return ctx.error;
  return value == expect ? "" : "read a different value";
}

// The float tokens matter as much as the integer ones. 2^63 is exact as a double but INT64_MAX is
// not and rounds up to 2^63, so a plain "greater than the maximum" test in doubles would let
// 9.223372036854775808e18 through. The same holds for 2^64 and UINT64_MAX. -0.5 would truncate to
// a valid 0, so it must be refused before any conversion. For Gear, 3 fits but has no name, and
// 1e10 does not even fit an int.
TEST(FieldRangeTest, WholeNumbersLoadUpToTheEdgesOfTheirTypeAndNoFurther) {
  // At the edge: loads exactly (as an integer token or as a whole float token).
  EXPECT_EQ(ReadAs<std::int8_t>("-128", -128), "");
  EXPECT_EQ(ReadAs<std::int8_t>("127.0", 127), "");
  EXPECT_EQ(ReadAs<std::uint16_t>("65535", 65535), "");
  EXPECT_EQ(ReadAs<int>("-2147483648", INT32_MIN), "");
  EXPECT_EQ(ReadAs<int>("2147483647", INT32_MAX), "");
  EXPECT_EQ(ReadAs<int>("-2.147483648e9", INT32_MIN), "");
  EXPECT_EQ(ReadAs<std::uint32_t>("4294967295", UINT32_MAX), "");
  EXPECT_EQ(ReadAs<std::int64_t>("-9223372036854775808", INT64_MIN), "");
  EXPECT_EQ(ReadAs<std::int64_t>("-9.223372036854775808e18", INT64_MIN), "");
  EXPECT_EQ(ReadAs<std::uint64_t>("18446744073709551615", UINT64_MAX), "");
  EXPECT_EQ(ReadAs<float>("3.4e38", 3.4e38f), "");
  EXPECT_EQ(ReadAs<double>("1e300", 1e300), "");
  EXPECT_EQ(ReadAs<Gear>("2", Gear::High), "");
  // One past: refused (before, each of these wrapped or was undefined behaviour).
  const std::vector<std::string> refused = {
      ReadAs<std::int8_t>("128", 0),
      ReadAs<std::int8_t>("-129.0", 0),
      ReadAs<std::uint16_t>("-1", 0),
      ReadAs<int>("2147483648", 0),
      ReadAs<int>("2.147483648e9", 0),
      ReadAs<std::uint32_t>("4294967296", 0),
      ReadAs<std::uint32_t>("-0.5", 0),
      ReadAs<std::int64_t>("9.223372036854775808e18", 0),
      ReadAs<std::uint64_t>("1.8446744073709551616e19", 0),
      ReadAs<float>("3.5e38", 0),
      ReadAs<Gear>("3", Gear::Low),
      ReadAs<Gear>("1e10", Gear::Low),
  };
  for (const std::string& error : refused) {
    EXPECT_NE(error, "");
    // rfind with position 0 only matches at the start, so this checks the prefix and not merely
    // that the text occurs somewhere.
    EXPECT_EQ(error.rfind("f: /: ", 0), 0u) << error;
  }
}

// Gives each test its own runtime and scratch asset directory, and collects the error lines. Most
// tests count those lines exactly, because one fault has to give one line however often the
// resource is used.
class HostileAssetsTest : public ::testing::Test {
 protected:
  // The registered name is what a file's "type" must say; without it the files would fail as
  // unknown types and not for the reason under test.
  void SetUp() override {
    TypeRegistry::RegisterAsset<Crate>("Crate");
    TypeRegistry::RegisterComponent<Holder>("Holder");
  }
  void Write(const std::string& path, const std::string& text) { assets_.Write(path, text); }
  std::string Errors() const {
    std::string all;
    for (const std::string& e : errors_) all += e + "\n";
    return all;
  }
  // "children" nested `levels` deep, with `leaf` inside the innermost object.
  static std::string Chain(int levels, const std::string& leaf = "") {
    std::string text;
    // The innermost object counts as a level, so both loops run levels - 1 times. Chain(3) gives
    // {"children": [{"children": [{}]}]}, and Chain(1) is the leaf object alone.
    for (int i = 1; i < levels; ++i) text += R"({"children": [)";
    text += "{" + leaf + "}";
    for (int i = 1; i < levels; ++i) text += "]}";
    return text;
  }

  Runtime rt;
  testing_support::ScratchAssets assets_{"vl_hostile_"};
  // This and the next member are references into assets_, so assets_ has to be declared before
  // them.
  std::vector<std::string>& errors_ = assets_.errors;
  const fs::path& dir_ = assets_.dir();
};

TEST_F(HostileAssetsTest, ABrokenReferenceIsToldOnceAndLoadsOnceItsFileIsMended) {
  // 1e400 is too large for a double, so the parser itself rejects the file and the error names a
  // line, not a field.
  Write("Datas/Crate", R"({"type": "Crate", "count": 1e400})");
  AssetRef<Crate> ref("Datas/Crate");
  // The same handle is asked on 1000 frames, as game code would do with a broken reference; the
  // failure must be remembered between calls.
  for (int frame = 0; frame < 1000; ++frame) ASSERT_EQ(ref.Get(), nullptr);
  ASSERT_EQ(errors_.size(), 1u) << Errors();
  EXPECT_NE(errors_[0].find("Crate.json: line 1: bad JSON"), std::string::npos) << errors_[0];
  // Looked at again on every use from now on; an untouched file stays refused without a word.
  Resources::Get().SetRecheckInterval(std::chrono::milliseconds(0));
  EXPECT_EQ(ref.Get(), nullptr);
  // The asynchronous path has to share the remembered failure: it finishes with a null asset and
  // adds no second line.
  auto async = Resources::Get().LoadAsync("Datas/Crate");
  for (int i = 0; i < 5; ++i) rt.Frame(1.0f / 60.0f);
  EXPECT_TRUE(async->isDone);
  EXPECT_EQ(async->asset, nullptr);
  EXPECT_EQ(errors_.size(), 1u) << Errors();
  Write("Datas/Crate", R"({"type": "Crate", "count": 12})");
  // The handle made before the mend is used again, so a reference must not hold on to its failure
  // for good.
  ASSERT_NE(ref.Get(), nullptr) << Errors();
  EXPECT_EQ(ref->count, 12);
}

TEST_F(HostileAssetsTest, AFailureStandsForTheWholeRecheckIntervalWithoutLookingAtTheFile) {
  // Set before the first load, so the hour covers the failure that follows. The second Load then
  // has to answer from memory, although the file on disk is already valid.
  Resources::Get().SetRecheckInterval(std::chrono::hours(1));
  Write("Datas/Crate", R"({"type": "Crate", "count": "many"})");
  EXPECT_EQ(Resources::Get().Load<Crate>("Datas/Crate"), nullptr);
  Write("Datas/Crate", R"({"type": "Crate", "count": 3})");
  EXPECT_EQ(Resources::Get().Load<Crate>("Datas/Crate"), nullptr) << "the mended file is not looked at yet";
  EXPECT_EQ(errors_.size(), 1u) << Errors();
}

TEST_F(HostileAssetsTest, AnAsynchronousFailureIsRememberedAsWell) {
  Write("Datas/Crate", R"({"type": "Crate", "count": -1e19})");
  // Each round asks once asynchronously and once directly. The first request records the failure,
  // and the five later lookups must find it and stay silent, which leaves one line.
  for (int round = 0; round < 3; ++round) {
    auto request = Resources::Get().LoadAsync("Datas/Crate");
    // Requests advance with the runtime's frames, and the short sleep leaves time for work off
    // this thread. The limit of 200 turns a request that never finishes into a failed assertion
    // instead of a hang.
    for (int i = 0; i < 200 && !request->isDone; ++i) {
      rt.Frame(1.0f / 60.0f);
      if (!request->isDone) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(request->isDone);
    EXPECT_EQ(request->asset, nullptr);
    EXPECT_EQ(Resources::Get().Load<Crate>("Datas/Crate"), nullptr);
  }
  ASSERT_EQ(errors_.size(), 1u) << Errors();
  EXPECT_NE(errors_[0].find("Crate.json: /count: -1e+19 is out of range"), std::string::npos) << errors_[0];
}

TEST_F(HostileAssetsTest, ATemplateRefusedForAnotherFileLoadsOnceThatFileIsMendedOrAppears) {
  Resources::Get().SetRecheckInterval(std::chrono::milliseconds(0));
  // Only Inner is broken in itself. Outer includes it as a child and Again as its root, while
  // Holder is valid but points to a data asset that does not exist yet.
  Write("Prefabs/Inner", R"({"components": [{"type": "Nope"}]})");
  Write("Prefabs/Outer", R"({"children": [{"template": "Prefabs/Inner"}]})");
  Write("Prefabs/Holder", R"({"components": [{"type": "Holder", "crate": "Datas/Later"}]})");
  Write("Prefabs/Again", R"({"template": "Prefabs/Inner"})");
  // Forty loads with no recheck delay give three lines. Inner adds none of its own, because Outer
  // was asked first and its line already told why Inner failed.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(Resources::Get().LoadTemplate("Prefabs/Outer"), nullptr);
    EXPECT_EQ(Resources::Get().LoadTemplate("Prefabs/Inner"), nullptr);
    EXPECT_EQ(Resources::Get().LoadTemplate("Prefabs/Holder"), nullptr);
    EXPECT_EQ(Resources::Get().LoadTemplate("Prefabs/Again"), nullptr);
  }
  // One line per broken file: the first includer's tells the nested failure; later includers point to it.
  ASSERT_EQ(errors_.size(), 3u) << Errors();
  EXPECT_NE(errors_[0].find("Outer.json: /children/0/template: nested template \"Prefabs/Inner\""),
            std::string::npos)
      << errors_[0];
  EXPECT_NE(errors_[0].find("unknown component class \"Nope\""), std::string::npos) << errors_[0];
  EXPECT_NE(errors_[1].find("Holder.json: /components/0/crate: missing resource"), std::string::npos)
      << errors_[1];
  EXPECT_NE(errors_[2].find("Again.json: /template: nested template \"Prefabs/Inner\": " +
                            (dir_ / "Prefabs/Inner.json").string() +
                            ": did not load (its error is in an earlier line)"),
            std::string::npos)
      << errors_[2];
  // Only Inner is rewritten and Later created. Outer, Holder and Again stay untouched on disk, so
  // their failures have to be dropped when a file they depend on changes or appears.
  Write("Prefabs/Inner", R"({"name": "Mended"})");
  Write("Datas/Later", R"({"type": "Crate"})");
  const SceneObject* outer = Resources::Get().LoadTemplate("Prefabs/Outer");
  ASSERT_NE(outer, nullptr) << Errors();
  EXPECT_EQ(outer->children().at(0)->name(), "Mended");
  EXPECT_NE(Resources::Get().LoadTemplate("Prefabs/Holder"), nullptr) << Errors();
  EXPECT_NE(Resources::Get().LoadTemplate("Prefabs/Again"), nullptr) << Errors();
}

// Files found present are not looked at again for every reference; one that goes away is still
// noticed once the recheck interval has passed.
TEST_F(HostileAssetsTest, AReferencedFileThatGoesAwayIsNoticedAfterTheRecheckInterval) {
  Resources::Get().SetRecheckInterval(std::chrono::milliseconds(0));
  Write("Datas/Crate", R"({"type": "Crate"})");
  Write("Prefabs/First", R"({"components": [{"type": "Holder", "crate": "Datas/Crate"}]})");
  Write("Prefabs/Second", R"({"components": [{"type": "Holder", "crate": "Datas/Crate"}]})");
  // Loading First makes the loader find the crate file present. With an interval of zero that
  // finding is out of date at once, so Second, which has the same reference, must notice the
  // removal.
  ASSERT_NE(Resources::Get().LoadTemplate("Prefabs/First"), nullptr) << Errors();
  std::filesystem::remove(dir_ / "Datas/Crate.json");
  EXPECT_EQ(Resources::Get().LoadTemplate("Prefabs/Second"), nullptr);
  ASSERT_EQ(errors_.size(), 1u) << Errors();
  EXPECT_NE(errors_[0].find("Second.json: /components/0/crate: missing resource"), std::string::npos)
      << errors_[0];
}

TEST_F(HostileAssetsTest, AResourceOfTheOtherKindIsToldOnce) {
  Write("Prefabs/Box", R"({"name": "Box"})");
  // The file is valid, only of the wrong kind for this handle. The mismatch is remembered like a
  // broken file: 100 uses give one line.
  AssetRef<Crate> ref("Prefabs/Box");
  for (int i = 0; i < 100; ++i) EXPECT_EQ(ref.Get(), nullptr);
  ASSERT_EQ(errors_.size(), 1u) << Errors();
  EXPECT_NE(errors_[0].find("Box.json: is an object template, not a data asset"), std::string::npos);
}

TEST_F(HostileAssetsTest, TreesPastTheLimitsAreRefusedWithTheirPlace) {
  std::string pathAt64;
  // One step fewer than the limit, because the root is level 1 and has no path. The result is the
  // path of the object at level 64, and one more "/children/0" names the first object too deep.
  for (int i = 1; i < kMaxTemplateDepth; ++i) pathAt64 += "/children/0";
  struct Case {
    const char* name;
    std::string text;
    std::string expect;  // part of the one error line; "" when it loads
  };
  // 150 objects, included 140 times: past the entry limit only with the copies counted.
  std::string wide = R"({"children": [)";
  // 149 children and the root make 150 objects. With the including root, 133 copies come to 1 +
  // 133 * 150 = 19951 and the next one reaches 20101, so the error names index 133.
  for (int i = 0; i < 149; ++i) wide += std::string(i ? "," : "") + "{}";
  Write("Prefabs/Wide", wide + "]}");
  std::string copies = R"({"children": [)";
  for (int i = 0; i < 140; ++i) copies += std::string(i ? "," : "") + R"({"template": "Prefabs/Wide"})";
  Write("Prefabs/Tall", Chain(40));
  std::string many = R"({"children": [)";
  // As many children as there may be entries, so the root makes it one too many: the child at
  // index 19999 is entry 20001.
  for (std::size_t i = 0; i < kMaxTemplateEntries; ++i) many += std::string(i ? "," : "") + "{}";
  // Two limits meet here. Each level of Chain adds an object and an array, so 200 levels are 399
  // deep as JSON, under 512, and fail on tree depth; 20000 levels already fail in the parser. In
  // NestedPastDepthLimit the included root takes the place of the object at level 30, so its 40
  // levels end at 30 + 40 - 1 = 69.
  const Case cases[] = {
      {"AtDepthLimit", Chain(kMaxTemplateDepth, R"("name": "Leaf")"), ""},
      {"PastDepthLimit", Chain(kMaxTemplateDepth + 1),
       pathAt64 + "/children/0: objects nest deeper than 64 levels"},
      {"FarPastDepthLimit", Chain(200), pathAt64 + "/children/0: objects nest deeper than 64 levels"},
      {"FarFarPastDepthLimit", Chain(20000), "bad JSON: arrays and objects nest deeper than 512 levels"},
      {"NestedPastDepthLimit", Chain(30, R"("template": "Prefabs/Tall")"),
       "/template: nested template \"Prefabs/Tall\" (40 levels) at level 30 nests objects deeper than 64"},
      {"TooManyEntries", many + "]}", "/children/19999: more than 20000 objects and components"},
      {"TooManyCopies", copies + "]}", "/children/133/template: more than 20000 objects and components"},
      {"JsonTooDeep", std::string(600, '[') + std::string(600, ']'),
       "bad JSON: arrays and objects nest deeper"},
  };
  for (const Case& c : cases) {
    errors_.clear();
    const std::string path = std::string("Bad/") + c.name;
    Write(path, c.text);
    const SceneObject* proto = Resources::Get().LoadTemplate(path);
    if (c.expect.empty()) {
      EXPECT_NE(proto, nullptr) << c.name << ": " << Errors();
      continue;
    }
    EXPECT_EQ(proto, nullptr) << c.name;
    ASSERT_EQ(errors_.size(), 1u) << c.name << ": " << Errors();
    EXPECT_NE(errors_[0].find(path + ".json: "), std::string::npos) << errors_[0];
    // The paths of deep objects run to hundreds of characters, so the message shows only the
    // beginning.
    EXPECT_NE(errors_[0].find(c.expect), std::string::npos) << c.name << ": " << errors_[0].substr(0, 300);
  }
}

TEST_F(HostileAssetsTest, AChainOfIncludesStopsAtTheDepthLimit) {
  // Each file is nothing but an include, so the finished tree would be a single object and the
  // limit on object depth would never apply. The includes themselves have to be counted, and the
  // many files involved still give one line.
  for (int i = 0; i < 1000; ++i)
    Write("Chain/" + std::to_string(i), R"({"template": "Chain/)" + std::to_string(i + 1) + "\"}");
  Write("Chain/1000", "{}");
  EXPECT_EQ(Resources::Get().LoadTemplate("Chain/0"), nullptr);
  ASSERT_EQ(errors_.size(), 1u) << Errors().substr(0, 500);
  EXPECT_NE(errors_[0].find("templates include each other deeper than 64 levels"), std::string::npos)
      << errors_[0].substr(0, 300);
}

TEST_F(HostileAssetsTest, AFileOverTheSizeLimitIsRefusedUnread) {
  // An output stream does not create directories, so this first write makes the folder. The block
  // below then replaces the content, and its end closes the file before the load.
  Write("Datas/Huge", "");
  {
    std::ofstream out(dir_ / "Datas/Huge.json", std::ios::binary);
    out << R"({"type": "Crate", "count": 1})";
    // Trailing spaces keep the JSON valid, so size is the only ground for refusal. The object is
    // 29 bytes, and 16777216 + 29 gives the 16777245 in the message. Binary mode keeps the count
    // the same on each platform.
    out << std::string(kMaxResourceFileBytes, ' ');
  }
  EXPECT_EQ(Resources::Get().Load<Crate>("Datas/Huge"), nullptr);
  ASSERT_EQ(errors_.size(), 1u) << Errors();
  EXPECT_NE(errors_[0].find("Huge.json: 16777245 bytes, over the limit of 16777216"), std::string::npos)
      << errors_[0];
}

}  // namespace
