#pragma once
// Class registry: builds components and data assets by class name and knows their fields, so
// templates can be read from JSON and copied field by field.
//
//   class Coin : public engine::Component {
//    public:
//     int value = 1;
//     engine::Ref<engine::Transform> graphic;
//     static void Reflect(engine::TypeBuilder<Coin>& t) {
//       t.Field("value", &Coin::value).Field("graphic", &Coin::graphic);
//     }
//   };
//   engine::TypeRegistry::RegisterComponent<Coin>("Coin");
//
// A derived class lists its base's fields with t.Base<BaseClass>() (the base must be registered
// first) or by calling a templated base Reflect.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/field_codec.h"

namespace engine {

class Component;
class DataAsset;
class Object;

struct FieldInfo {
  std::string name;
  std::function<bool(void* object, const nlohmann::json& value, LoadContext& ctx)> read;
  std::function<void(const void* object, nlohmann::json& out)> write;
  std::function<void(void* dst, const void* src, const CloneMap& map)> copy;
};

enum class TypeKind { Component, Asset, Record };

struct TypeInfo {
  std::string name;
  TypeKind kind = TypeKind::Record;
  std::type_index type = typeid(void);
  std::uint8_t tickMask = 0;
  std::function<std::unique_ptr<Component>()> makeComponent;
  std::function<std::unique_ptr<DataAsset>()> makeAsset;
  /// Components: true when the component is of this class or derives from it.
  bool (*isInstance)(const Component*) = nullptr;
  /// The address the field accessors expect, from the object's base pointer.
  void* (*self)(Object*) = nullptr;
  std::vector<FieldInfo> fields;

  const FieldInfo* FindField(std::string_view fieldName) const;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M, class C>
  TypeBuilder& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "field of another class");
    FieldInfo f;
    f.name = std::move(name);
    f.read = [member](void* o, const nlohmann::json& j, LoadContext& ctx) {
      return FieldCodec<M>::Read(j, static_cast<T*>(o)->*member, ctx);
    };
    f.write = [member](const void* o, nlohmann::json& out) {
      FieldCodec<M>::Write(out, static_cast<const T*>(o)->*member);
    };
    f.copy = [member](void* d, const void* s, const CloneMap& map) {
      FieldCodec<M>::Copy(static_cast<T*>(d)->*member, static_cast<const T*>(s)->*member, map);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// Adds the fields of a base class (registered, or with a Reflect of its own).
  template <class B>
  TypeBuilder& Base();

 private:
  // A base's accessors expect a B*; ours receive a T*: adjust the pointer on the way in.
  template <class B>
  void AddAdjusted(const FieldInfo& f) {
    FieldInfo g;
    g.name = f.name;
    g.read = [r = f.read](void* o, const nlohmann::json& j, LoadContext& ctx) {
      return r(static_cast<B*>(static_cast<T*>(o)), j, ctx);
    };
    g.write = [w = f.write](const void* o, nlohmann::json& out) {
      w(static_cast<const B*>(static_cast<const T*>(o)), out);
    };
    g.copy = [c = f.copy](void* d, const void* s, const CloneMap& map) {
      c(static_cast<B*>(static_cast<T*>(d)), static_cast<const B*>(static_cast<const T*>(s)), map);
    };
    info_.fields.push_back(std::move(g));
  }

  TypeInfo& info_;
};

class TypeRegistry {
 public:
  template <class T>
  static const TypeInfo& RegisterComponent(std::string name);
  template <class T>
  static const TypeInfo& RegisterAsset(std::string name);
  /// Plain records used as field values need no registration: FieldCodec finds their Reflect.

  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* Find(std::type_index type);

 private:
  static TypeInfo& Add(std::string name, std::type_index type, TypeKind kind);
};

}  // namespace engine

#include "engine/assets/type_registry_inl.h"
