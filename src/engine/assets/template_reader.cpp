/*
 * Turns resource text into objects in two stages: a size-guarded JSON parse into a tree, then a
 * resumable build from that tree. A top-level "type" key makes the build a data asset in one go;
 * otherwise entries come off a stack one at a time, each becoming a prototype object with its
 * components, and references collected on the way are resolved once the whole tree stands. One
 * LoadContext runs through all of it, carrying the JSON path, the entry count, the pending
 * references and the error. The first failure drops everything built so far and ends the build.
 */
#include "engine/assets/template_reader.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>
#include <vector>

#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/assets/template_overrides.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

// The library's own tree builder, plus the error's byte offset (it throws without one for a number
// beyond double range) and a cap on nesting.
class ResourceSax : public nlohmann::json_sax<nlohmann::json> {
 public:
  // False turns off the tree builder's own throwing on parse errors, so they come back as a false
  // result after parse_error has kept the position and text.
  explicit ResourceSax(nlohmann::json& out) : dom_(out, false) {}

  bool null() override { return dom_.null(); }
  bool boolean(bool v) override { return dom_.boolean(v); }
  bool number_integer(number_integer_t v) override { return dom_.number_integer(v); }
  bool number_unsigned(number_unsigned_t v) override { return dom_.number_unsigned(v); }
  bool number_float(number_float_t v, const string_t& s) override { return dom_.number_float(v, s); }
  bool string(string_t& v) override { return dom_.string(v); }
  bool binary(binary_t& v) override { return dom_.binary(v); }
  // The depth check comes first, so a refused container never reaches the tree builder. Arrays and
  // objects share one counter.
  bool start_object(std::size_t n) override { return Deeper() && dom_.start_object(n); }
  bool key(string_t& v) override { return dom_.key(v); }
  bool end_object() override {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) override { return Deeper() && dom_.start_array(n); }
  bool end_array() override {
    --depth_;
    return dom_.end_array();
  }
  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& ex) override {
    offset_ = position;
    message_ = ex.what();
    return dom_.parse_error(position, token, ex);
  }

  std::size_t offset() const { return offset_; }
  const std::string& message() const { return message_; }
  bool tooDeep() const { return tooDeep_; }

 private:
  // With kMaxJsonDepth containers open, the next one raises the count past the limit and stops the
  // parse. The parser makes no parse_error call for such a stop, so the flag is the only trace of
  // the cause.
  bool Deeper() {
    if (++depth_ <= kMaxJsonDepth) return true;
    tooDeep_ = true;
    return false;
  }

  nlohmann::detail::json_sax_dom_parser<nlohmann::json> dom_;
  int depth_ = 0;
  bool tooDeep_ = false;
  std::size_t offset_ = 0;
  std::string message_;
};

// Keys drive the loop, not the class's fields: a field the JSON leaves out keeps the value its
// constructor gave it, and a key the class lacks is an error. `reserved` holds keys the caller
// deals with itself: "type" and "enabled" for components, just "type" for assets.
bool ReadFields(const TypeInfo& info, void* self, const nlohmann::json& j, LoadContext& ctx,
                std::initializer_list<const char*> reserved) {
  for (const auto& [key, value] : j.items()) {
    bool skip = false;
    for (const char* r : reserved) skip = skip || key == r;
    if (skip) continue;
    JsonPathScope scope(ctx, key);
    const FieldInfo* f = info.FindField(key);
    if (!f) return ctx.Fail("unknown field \"" + key + "\" of " + info.name);
    if (!f->read(self, value, ctx)) return false;
  }
  return true;
}

// Called before the objects are made, so a template over the limit fails without building the
// excess. The total lasts for the whole build, and Step also reads its growth as the work done.
bool CountEntries(std::size_t added, LoadContext& ctx) {
  ctx.entries += added;
  if (ctx.entries <= kMaxTemplateEntries) return true;
  return ctx.Fail("more than " + std::to_string(kMaxTemplateEntries) +
                  " objects and components in one template (nested copies included)");
}

// Levels and entries (objects and components) of a built tree; without recursion, as it may be deep
// when it comes from elsewhere.
struct TreeSize {
  int levels = 0;
  std::size_t entries = 0;
};
// Counts as ReadEntry does, so a copy costs the same as writing it out: an object with a transform
// and two components is 3 entries here, and 1 + 2 when read from JSON.
TreeSize SizeOf(const SceneObject& root) {
  TreeSize size;
  std::vector<std::pair<const SceneObject*, int>> stack{{&root, 1}};
  while (!stack.empty()) {
    const auto [o, level] = stack.back();
    stack.pop_back();
    size.levels = std::max(size.levels, level);
    size.entries += o->components().size();  // its transform stands for the object
    for (const auto& child : o->children()) stack.emplace_back(child.get(), level + 1);
  }
  return size;
}

bool ReadComponent(SceneObject& o, const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_object()) return ctx.Fail("expected a component object, found " + JsonTypeName(j));
  const auto type = j.find("type");
  if (type == j.end() || !type->is_string()) return ctx.Fail("component without a \"type\" class name");
  const std::string name = type->get<std::string>();
  const TypeInfo* info = TypeRegistry::Find(name);
  // The registry holds asset classes too, so a name that is found still has to be of the component
  // kind.
  if (!info || info->kind != TypeKind::Component) return ctx.Fail("unknown component class \"" + name + "\"");
  if (!CountEntries(1, ctx)) return false;
  // Attached before SetEnabled, which needs its object.
  Component* raw = o.AttachComponent(info->makeComponent(), info->tickMask);
  if (const auto en = j.find("enabled"); en != j.end()) {
    JsonPathScope scope(ctx, "enabled");
    bool enabled = true;
    if (!FieldCodec<bool>::Read(*en, enabled, ctx)) return false;
    raw->SetEnabled(enabled);
  }
  // The field readers take an untyped pointer, so it has to come from info->self and not straight
  // from the Component pointer.
  return ReadFields(*info, info->self(raw), j, ctx, {"type", "enabled"});
}

// Placement and flags, shared by plain entries and by the copy of a nested template.
bool ReadObjectKey(SceneObject& o, const std::string& key, const nlohmann::json& value, LoadContext& ctx) {
  if (key == "tag") {
    std::string tag;
    if (!FieldCodec<std::string>::Read(value, tag, ctx)) return false;
    o.SetTag(tag);
  } else if (key == "layer") {
    int layer = 0;
    if (!FieldCodec<int>::Read(value, layer, ctx)) return false;
    if (layer < 0 || layer > 31) return ctx.Fail("layer must be 0..31");
    o.SetLayer(layer);
  } else if (key == "active") {
    bool active = true;
    if (!FieldCodec<bool>::Read(value, active, ctx)) return false;
    o.SetActive(active);
  } else if (key == "position") {
    Vector3 p;
    if (!FieldCodec<Vector3>::Read(value, p, ctx)) return false;
    o.transform().SetLocalPosition(p);
  } else if (key == "rotation") {
    Quaternion q;
    if (!FieldCodec<Quaternion>::Read(value, q, ctx)) return false;
    o.transform().SetLocalRotation(q);
  } else if (key == "scale") {
    Vector3 s;
    if (!FieldCodec<Vector3>::Read(value, s, ctx)) return false;
    o.transform().SetLocalScale(s);
  } else {
    return ctx.Fail("unknown key \"" + key +
                    "\" (objects have name, tag, layer, active, position, rotation, "
                    "scale, components, children, template, overrides)");
  }
  return true;
}

// A private copy of the template named by a "template" key, for an entry `level` deep; the including
// entry then edits it.
std::unique_ptr<SceneObject> CopyNestedTemplate(const nlohmann::json& value, int level,
                                                std::string& nestedPath, LoadContext& ctx) {
  // The comma form used here and below records the error, then returns null.
  if (!value.is_string()) return ctx.Fail("expected a resource path, found " + JsonTypeName(value)), nullptr;
  nestedPath = value.get<std::string>();
  if (!ctx.loadTemplate) return ctx.Fail("nested templates cannot load here"), nullptr;
  std::string why;
  const SceneObject* nested = ctx.loadTemplate(nestedPath, why);
  if (!nested) return ctx.Fail("nested template \"" + nestedPath + "\": " + why), nullptr;
  const TreeSize size = SizeOf(*nested);
  // The nested root takes the place of this entry, hence the minus one: a 4-level template at
  // level 3 fills levels 3 to 6.
  if (level - 1 + size.levels > kMaxTemplateDepth) {
    return ctx.Fail("nested template \"" + nestedPath + "\" (" + std::to_string(size.levels) +
                    " levels) at level " + std::to_string(level) + " nests objects deeper than " +
                    std::to_string(kMaxTemplateDepth) + " levels"),
           nullptr;
  }
  // Counted before cloning, so a copy that would break the limit is never made.
  if (!CountEntries(size.entries, ctx)) return nullptr;
  return ClonePrototype(*nested);
}

// One entry without its children: a copy of the nested template it names (or a new object), its own
// keys, overrides and components. `defaultName` names an entry without "name"; empty: "Object", or the
// nested template's own name. `level` is 1 for the file's root.
std::unique_ptr<SceneObject> ReadEntry(const nlohmann::json& j, const std::string& defaultName, int level,
                                       LoadContext& ctx) {
  if (!j.is_object()) {
    ctx.Fail("expected an object, found " + JsonTypeName(j));
    return nullptr;
  }
  if (level > kMaxTemplateDepth) {
    ctx.Fail("objects nest deeper than " + std::to_string(kMaxTemplateDepth) + " levels");
    return nullptr;
  }
  std::unique_ptr<SceneObject> o;
  std::string nestedPath;
  // Taken ahead of the other keys because they all edit the object this makes. The later loop
  // skips the key.
  if (const auto it = j.find("template"); it != j.end()) {
    JsonPathScope scope(ctx, "template");
    o = CopyNestedTemplate(*it, level, nestedPath, ctx);
    if (!o) return nullptr;
    // Only the file's root gets a default name, so a root built from a nested template is named
    // after its own file, while a child keeps the nested name. A "name" key replaces either.
    if (!defaultName.empty()) o->SetName(defaultName);
  } else {
    if (!CountEntries(1, ctx)) return nullptr;
    o = SceneObject::CreatePrototype(defaultName.empty() ? "Object" : defaultName);
  }
  for (const auto& [key, value] : j.items()) {
    JsonPathScope scope(ctx, key);
    if (key == "components" || key == "children" || key == "template") continue;
    if (key == "name") {
      std::string name;
      if (!FieldCodec<std::string>::Read(value, name, ctx)) return nullptr;
      o->SetName(name);
    } else if (key == "overrides") {
      // Only checked here; the overrides are applied after the loop, once the entry's own keys are
      // set.
      if (nestedPath.empty())
        return ctx.Fail("\"overrides\" needs a \"template\" on the same object"), nullptr;
    } else if (!ReadObjectKey(*o, key, value, ctx)) {
      return nullptr;
    }
  }
  // Overrides address the nested tree as authored, before this entry adds to it.
  if (const auto it = j.find("overrides"); it != j.end()) {
    JsonPathScope scope(ctx, "overrides");
    if (!ApplyTemplateOverrides(*o, nestedPath, *it, ctx)) return nullptr;
  }
  // Comes after the overrides, so an override cannot match a component this entry adds. The
  // entry's children are not attached yet either.
  if (const auto it = j.find("components"); it != j.end()) {
    JsonPathScope scope(ctx, "components");
    if (!it->is_array()) return ctx.Fail("expected an array, found " + JsonTypeName(*it)), nullptr;
    for (std::size_t i = 0; i < it->size(); ++i) {
      JsonPathScope item(ctx, i);
      if (!ReadComponent(*o, (*it)[i], ctx)) return nullptr;
    }
  }
  return o;
}

// Paths start at the root of the file being built, not at the object holding the reference.
bool ResolveRef(SceneObject& root, const LoadContext::PendingRef& ref, LoadContext& ctx) {
  SceneObject* target = nullptr;
  if (ref.target.empty() || ref.target == ".") {
    target = &root;
  } else if (Transform* t = root.transform().Find(ref.target)) {
    target = &t->sceneObject();
  }
  // The scopes that were open when the field was read are gone, so the saved path is put back for
  // the error to name the right place.
  ctx.jsonPath = ref.jsonPath;
  if (!target) return ctx.Fail("dangling reference: no object \"" + ref.target + "\" in this template");
  // The object exists, but assign refuses it when it lacks the component the field wants.
  if (!ref.assign(*target))
    return ctx.Fail("dangling reference: \"" + ref.target + "\" has no such component");
  return true;
}

}  // namespace

// The tree is read depth first from a stack of entries still to read (in the order a recursive reader
// would meet them, so errors and references come out the same), then references are resolved.
struct ResourceBuilder::State {
  // `j` points into the caller's JSON and `parent` into the tree under construction, so neither
  // may go away while entries are waiting.
  struct Entry {
    const nlohmann::json* j;
    SceneObject* parent;  // null for the root
    int level;
    std::string jsonPath;
  };
  enum class Phase { Start, Objects, References, Done };

  std::string path;
  const nlohmann::json& j;
  LoadContext ctx;
  Phase phase = Phase::Start;
  std::vector<Entry> todo;
  std::size_t nextRef = 0;
  std::unique_ptr<SceneObject> root;
  std::unique_ptr<DataAsset> asset;

  State(std::string p, const nlohmann::json& json) : path(std::move(p)), j(json) {}

  // Clears the stack along with the tree, as its entries point at objects just destroyed. Done
  // then keeps later Step calls from doing anything.
  void Fail() {
    root.reset();
    asset.reset();
    todo.clear();
    phase = Phase::Done;
  }

  void Begin() {
    if (!j.is_object()) {
      ctx.Fail("expected an object, found " + JsonTypeName(j));
      return Fail();
    }
    // The presence of "type" alone decides: with it the file is a data asset, without it a
    // template.
    const auto type = j.find("type");
    if (type == j.end()) {
      ctx.inTemplate = true;
      todo.push_back({&j, nullptr, 1, ""});
      phase = Phase::Objects;
      return;
    }
    // A data asset is small: built in one go.
    if (!type->is_string()) {
      JsonPathScope scope(ctx, "type");
      ctx.Fail("expected a class name");
      return Fail();
    }
    const TypeInfo* info = TypeRegistry::Find(type->get<std::string>());
    if (!info || info->kind != TypeKind::Asset) {
      JsonPathScope scope(ctx, "type");
      ctx.Fail("unknown data asset class \"" + type->get<std::string>() + "\"");
      return Fail();
    }
    auto a = info->makeAsset();
    if (!ReadFields(*info, info->self(a.get()), j, ctx, {"type"})) return Fail();
    std::string why;
    // Runs after all fields are read and can still reject the asset; its reason becomes the load's
    // error.
    if (!a->OnLoaded(why)) {
      ctx.Fail(why);
      return Fail();
    }
    asset = std::move(a);
    phase = Phase::Done;
  }

  // One entry off the stack; its children go on it, first child on top.
  bool ReadNext() {
    Entry e = std::move(todo.back());
    todo.pop_back();
    // Entries are read long after their parent's scopes have closed, so each carries its own path.
    ctx.jsonPath = std::move(e.jsonPath);
    // Only the root gets a base name, the last part of the path: "Datas/_List/Skins" gives
    // "Skins", and a path without a slash is used whole.
    const std::string base =
        e.parent ? std::string()
                 : path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    std::unique_ptr<SceneObject> o = ReadEntry(*e.j, base, e.level, ctx);
    if (!o) return false;
    // Kept because `o` is moved away below. The object itself stays put, so the pointer remains
    // good for the children waiting on the stack.
    SceneObject* made = o.get();
    if (const auto it = e.j->find("children"); it != e.j->end()) {
      JsonPathScope scope(ctx, "children");
      if (!it->is_array()) return ctx.Fail("expected an array, found " + JsonTypeName(*it));
      // Pushed last to first: for children A and B, A is popped first, then A's own children, then
      // B. Siblings are thus adopted in file order.
      for (std::size_t i = it->size(); i-- > 0;)
        todo.push_back({&(*it)[i], made, e.level + 1, ctx.jsonPath + "/" + std::to_string(i)});
    }
    if (e.parent) {
      e.parent->AdoptPrototypeChild(std::move(o));
    } else {
      root = std::move(o);
    }
    return true;
  }

  // Does about `budget` entries of work and returns the amount done; all progress lives in the
  // State, so the next call goes on from there. The budget is checked between entries, so one may
  // overshoot: with 199 of 200 spent, a 50-entry copy ends at 249. A data asset reports 0.
  std::size_t Step(std::size_t budget) {
    std::size_t spent = 0;
    try {
      if (phase == Phase::Start) Begin();
      while (phase == Phase::Objects && spent < budget) {
        if (todo.empty()) {
          // References wait for the last object, since one may point at an object that comes later
          // in the file.
          phase = Phase::References;
          break;
        }
        const std::size_t before = ctx.entries;
        if (!ReadNext()) {
          Fail();
          return spent;
        }
        spent += ctx.entries - before;
      }
      // A reference costs about what an entry does: a path walk and an assignment.
      while (phase == Phase::References && spent < budget) {
        if (nextRef == ctx.refs.size()) {
          phase = Phase::Done;
          break;
        }
        if (!ResolveRef(*root, ctx.refs[nextRef++], ctx)) {
          Fail();
          return spent;
        }
        ++spent;
      }
    } catch (const std::exception& e) {
      // A record's own reader, or a class's OnLoaded, threw: the file is bad, the game goes on. Said
      // of the file as a whole, as the scopes it threw through are gone.
      ctx.jsonPath.clear();
      ctx.Fail(e.what());
      Fail();
    }
    return spent;
  }
};

// `j` is kept by reference, not copied: the caller must keep it alive and unchanged until the
// build is done.
ResourceBuilder::ResourceBuilder(std::string path, std::string file, const nlohmann::json& j,
                                 NestedTemplateLoader loadTemplate)
    : s_(std::make_unique<State>(std::move(path), j)) {
  s_->ctx.file = std::move(file);
  // Without a loader of the caller's own, nested templates come from the shared cache, which hands
  // its error back for this file's message.
  s_->ctx.loadTemplate =
      loadTemplate ? std::move(loadTemplate) : [](const std::string& nested, std::string& why) {
        return Resources::Get().LoadNestedTemplate(nested, why);
      };
}

// Defined here because destroying the unique_ptr needs the complete State, which the header only
// declares.
ResourceBuilder::~ResourceBuilder() = default;

std::size_t ResourceBuilder::Step(std::size_t entries) { return s_->Step(entries); }

bool ResourceBuilder::done() const { return s_->phase == State::Phase::Done; }

// Does whatever work is left in one go, also after some Step calls. On success one of the two
// results is set and the other is null; on failure both arguments are left as they were. The
// results are moved out, so call it once.
bool ResourceBuilder::Finish(std::unique_ptr<SceneObject>& prototype, std::unique_ptr<DataAsset>& asset,
                             std::string& error) {
  while (!done()) Step(std::numeric_limits<std::size_t>::max());
  error = s_->ctx.error;
  if (!error.empty()) return false;
  prototype = std::move(s_->root);
  asset = std::move(s_->asset);
  return true;
}

bool ParseResourceText(const std::string& file, const std::string& text, nlohmann::json& out,
                       std::string& error) {
  // Parsed into a local so that `out` changes only on success.
  nlohmann::json parsed;
  ResourceSax sax(parsed);
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(text, &sax);
  } catch (const std::exception& e) {
    error = file + ": bad JSON: " + e.what();
    return false;
  }
  if (ok) {
    out = std::move(parsed);
    return true;
  }
  // Checked before the line number is worked out, because a depth stop leaves no offset or message
  // to report.
  if (sax.tooDeep()) {
    error =
        file + ": bad JSON: arrays and objects nest deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return false;
  }
  // A line for people editing the file.
  const std::size_t upto = std::min(sax.offset(), text.size());
  const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(upto), '\n');
  error = file + ": line " + std::to_string(line) + ": bad JSON: " + sax.message();
  return false;
}

// Builds everything within the call, for callers that need no spreading over frames; `j` only has
// to live until it returns.
bool BuildResource(const std::string& path, const std::string& file, const nlohmann::json& j,
                   std::unique_ptr<SceneObject>& prototype, std::unique_ptr<DataAsset>& asset,
                   std::string& error, NestedTemplateLoader loadTemplate) {
  ResourceBuilder builder(path, file, j, std::move(loadTemplate));
  return builder.Finish(prototype, asset, error);
}

}  // namespace engine
