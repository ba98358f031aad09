#include "engine/assets/template_reader.h"

#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/assets/template_overrides.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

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

bool ReadComponent(SceneObject& o, const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_object()) return ctx.Fail("expected a component object, found " + JsonTypeName(j));
  const auto type = j.find("type");
  if (type == j.end() || !type->is_string()) return ctx.Fail("component without a \"type\" class name");
  const std::string name = type->get<std::string>();
  const TypeInfo* info = TypeRegistry::Find(name);
  if (!info || info->kind != TypeKind::Component) return ctx.Fail("unknown component class \"" + name + "\"");
  // Attached before SetEnabled, which needs its object.
  Component* raw = o.AttachComponent(info->makeComponent(), info->tickMask);
  if (const auto en = j.find("enabled"); en != j.end()) {
    JsonPathScope scope(ctx, "enabled");
    bool enabled = true;
    if (!FieldCodec<bool>::Read(*en, enabled, ctx)) return false;
    raw->SetEnabled(enabled);
  }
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

// A private copy of the template named by a "template" key; the including entry then edits it.
std::unique_ptr<SceneObject> CopyNestedTemplate(const nlohmann::json& value, std::string& nestedPath,
                                                LoadContext& ctx) {
  if (!value.is_string()) return ctx.Fail("expected a resource path, found " + JsonTypeName(value)), nullptr;
  nestedPath = value.get<std::string>();
  if (!ctx.loadTemplate) return ctx.Fail("nested templates cannot load here"), nullptr;
  std::string why;
  const SceneObject* nested = ctx.loadTemplate(nestedPath, why);
  if (!nested) return ctx.Fail("nested template \"" + nestedPath + "\": " + why), nullptr;
  return ClonePrototype(*nested);
}

// `defaultName` names an entry without "name"; empty: "Object", or the nested template's own name.
std::unique_ptr<SceneObject> ReadObject(const nlohmann::json& j, const std::string& defaultName,
                                        LoadContext& ctx) {
  if (!j.is_object()) {
    ctx.Fail("expected an object, found " + JsonTypeName(j));
    return nullptr;
  }
  std::unique_ptr<SceneObject> o;
  std::string nestedPath;
  if (const auto it = j.find("template"); it != j.end()) {
    JsonPathScope scope(ctx, "template");
    o = CopyNestedTemplate(*it, nestedPath, ctx);
    if (!o) return nullptr;
    if (!defaultName.empty()) o->SetName(defaultName);
  } else {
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
  if (const auto it = j.find("components"); it != j.end()) {
    JsonPathScope scope(ctx, "components");
    if (!it->is_array()) return ctx.Fail("expected an array, found " + JsonTypeName(*it)), nullptr;
    for (std::size_t i = 0; i < it->size(); ++i) {
      JsonPathScope item(ctx, i);
      if (!ReadComponent(*o, (*it)[i], ctx)) return nullptr;
    }
  }
  if (const auto it = j.find("children"); it != j.end()) {
    JsonPathScope scope(ctx, "children");
    if (!it->is_array()) return ctx.Fail("expected an array, found " + JsonTypeName(*it)), nullptr;
    for (std::size_t i = 0; i < it->size(); ++i) {
      JsonPathScope item(ctx, i);
      auto child = ReadObject((*it)[i], "", ctx);
      if (!child) return nullptr;
      o->AdoptPrototypeChild(std::move(child));
    }
  }
  return o;
}

bool ResolveRefs(SceneObject& root, LoadContext& ctx) {
  for (const auto& ref : ctx.refs) {
    SceneObject* target = nullptr;
    if (ref.target.empty() || ref.target == ".") {
      target = &root;
    } else if (Transform* t = root.transform().Find(ref.target)) {
      target = &t->sceneObject();
    }
    ctx.jsonPath = ref.jsonPath;
    if (!target) return ctx.Fail("dangling reference: no object \"" + ref.target + "\" in this template");
    if (!ref.assign(*target))
      return ctx.Fail("dangling reference: \"" + ref.target + "\" has no such component");
  }
  return true;
}

}  // namespace

bool BuildResource(const std::string& path, const std::string& file, const nlohmann::json& j,
                   std::unique_ptr<SceneObject>& prototype, std::unique_ptr<DataAsset>& asset,
                   std::string& error, NestedTemplateLoader loadTemplate) {
  LoadContext ctx;
  ctx.file = file;
  ctx.loadTemplate =
      loadTemplate ? std::move(loadTemplate) : [](const std::string& nested, std::string& why) {
        return Resources::Get().LoadNestedTemplate(nested, why);
      };
  if (!j.is_object()) {
    ctx.Fail("expected an object, found " + JsonTypeName(j));
    error = ctx.error;
    return false;
  }
  if (const auto type = j.find("type"); type != j.end()) {
    if (!type->is_string()) {
      JsonPathScope scope(ctx, "type");
      ctx.Fail("expected a class name");
    } else if (const TypeInfo* info = TypeRegistry::Find(type->get<std::string>());
               !info || info->kind != TypeKind::Asset) {
      JsonPathScope scope(ctx, "type");
      ctx.Fail("unknown data asset class \"" + type->get<std::string>() + "\"");
    } else {
      auto a = info->makeAsset();
      if (ReadFields(*info, info->self(a.get()), j, ctx, {"type"})) {
        std::string why;
        if (a->OnLoaded(why)) {
          asset = std::move(a);
        } else {
          ctx.Fail(why);
        }
      }
    }
  } else {
    ctx.inTemplate = true;
    const std::string base = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    auto root = ReadObject(j, base, ctx);
    if (root && ResolveRefs(*root, ctx)) prototype = std::move(root);
  }
  error = ctx.error;
  return error.empty();
}

}  // namespace engine
