/*
 * Keeps one process-wide table of class descriptions, owned by name and indexed a second time by
 * C++ type. Add fills in an entry's identity and hands it back mutable, for the registering
 * templates to complete with factories and fields. Both Find overloads give nullptr for an unknown
 * key.
 */
#include "engine/assets/type_registry.h"

#include <map>

namespace engine {
namespace {

struct Registry {
  // std::less<> lets Find search with a string_view without building a std::string.
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
  std::map<std::type_index, TypeInfo*> byType;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const FieldInfo& f : fields) {
    if (f.name == fieldName) return &f;
  }
  return nullptr;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type, TypeKind kind) {
  Registry& r = registry();
  auto& slot = r.byName[name];
  // Registering again (a second install, a test) starts the field table afresh.
  slot = std::make_unique<TypeInfo>();
  slot->name = std::move(name);
  slot->kind = kind;
  slot->type = type;
  r.byType[type] = slot.get();
  return *slot;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  const Registry& r = registry();
  const auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  const Registry& r = registry();
  const auto it = r.byType.find(type);
  return it == r.byType.end() ? nullptr : it->second;
}

}  // namespace engine
