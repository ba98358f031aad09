/*
 * Edits a nested template's private copy in place from a three-level JSON object: object path,
 * component class, field. Each level is checked and resolved before the next is entered, and every
 * level pushes its key on the context's JSON path so an error points at the exact entry. Work
 * stops at the first failure with earlier edits already written, so the caller has to discard the
 * tree on false.
 */
#include "engine/assets/template_overrides.h"

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

Component* FirstOfType(const SceneObject& o, const TypeInfo& info) {
  for (const auto& c : o.components()) {
    if (info.isInstance(c.get())) return c.get();
  }
  return nullptr;
}

// Keys that are absent leave the component's value as the nested template set it: {"enabled":
// false} switches it off and touches no field.
bool OverrideComponent(Component& c, const TypeInfo& info, const std::string& where,
                       const nlohmann::json& fields, LoadContext& ctx) {
  if (!fields.is_object())
    return ctx.Fail("expected an object of " + info.name + " fields, found " + JsonTypeName(fields));
  for (const auto& [key, value] : fields.items()) {
    JsonPathScope scope(ctx, key);
    if (key == "enabled") {
      bool enabled = true;
      if (!FieldCodec<bool>::Read(value, enabled, ctx)) return false;
      c.SetEnabled(enabled);
      continue;
    }
    const FieldInfo* f = info.FindField(key);
    if (!f) return ctx.Fail("override of \"" + where + "\": unknown field \"" + key + "\" of " + info.name);
    if (!f->read(info.self(&c), value, ctx)) return false;
  }
  return true;
}

}  // namespace

bool ApplyTemplateOverrides(SceneObject& nestedRoot, const std::string& nestedPath,
                            const nlohmann::json& overrides, LoadContext& ctx) {
  if (!overrides.is_object())
    return ctx.Fail("expected an object of paths, found " + JsonTypeName(overrides));
  for (const auto& [where, byType] : overrides.items()) {
    JsonPathScope scope(ctx, where);
    SceneObject* target = &nestedRoot;
    // "A/B" is looked up from the nested root, so the path never includes the root's own name; "."
    // and "" skip the lookup and stay on the root.
    if (where != "." && !where.empty()) {
      Transform* t = nestedRoot.transform().Find(where);
      if (!t) return ctx.Fail("override of \"" + where + "\": no such object in \"" + nestedPath + "\"");
      target = &t->sceneObject();
    }
    if (!byType.is_object())
      return ctx.Fail("expected an object of component classes, found " + JsonTypeName(byType));
    for (const auto& [type, fields] : byType.items()) {
      JsonPathScope typeScope(ctx, type);
      const TypeInfo* info = TypeRegistry::Find(type);
      if (!info || info->kind != TypeKind::Component) {
        return ctx.Fail("override of \"" + where + "\": unknown component class \"" + type + "\"");
      }
      // The match may be a subclass, but fields are then looked up in the class the JSON names, so
      // a field that only the subclass has needs the subclass's name here.
      Component* c = FirstOfType(*target, *info);
      if (!c)
        return ctx.Fail("override of \"" + where + "\": no " + type + " component in \"" + nestedPath + "\"");
      if (!OverrideComponent(*c, *info, where, fields, ctx)) return false;
    }
  }
  return true;
}

}  // namespace engine
