#pragma once
// Marks members as remote values. A class lists its remote members in a table the manager reads
// when the object binds itself:
//
//   static std::vector<API::RemoteConfig::RemoteMember> RemoteValues() {
//     return {API::RemoteConfig::RemoteValueAttribute("use_rate", &AppRemoteDatasS::UseRate),
//             API::RemoteConfig::RemoteValueAttribute("speed", &AppRemoteDatasS::GetSpeed,
//                                                     &AppRemoteDatasS::SetSpeed)};
//   }
//
// Members are bool, int, float or std::string fields, or getter/setter pairs of those types. The
// manager applies every field first, then every property, each group in table order. A member
// inherited from a base class names the bound class explicitly: RemoteValueAttribute<Derived>(...).
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>

#include "api/remote_config/remote_data.h"

namespace API::RemoteConfig {

/// One marked member, type-erased: `get` and `set` take the bound object as `owner` (a pointer
/// to exactly that class). `set` ignores a value of another type.
struct RemoteMember {
  std::string Key;
  RemoteType type = RemoteType::String;
  bool isProperty = false;
  std::type_index owner = typeid(void);
  std::function<RemoteData(const void* object)> get;
  std::function<void(void* object, const RemoteData& value)> set;
};

namespace detail {

template <class V>
constexpr bool kRemoteValueType = std::is_same_v<V, bool> || std::is_same_v<V, int> ||
                                  std::is_same_v<V, float> || std::is_same_v<V, std::string>;

template <class V>
constexpr RemoteType RemoteTypeOf() {
  if constexpr (std::is_same_v<V, bool>) return RemoteType::Bool;
  if constexpr (std::is_same_v<V, int>) return RemoteType::Int;
  if constexpr (std::is_same_v<V, float>) return RemoteType::Float;
  return RemoteType::String;
}

}  // namespace detail

/// A marked field.
template <class Owner = void, class C, class M>
RemoteMember RemoteValueAttribute(std::string key, M C::*field) {
  using T = std::conditional_t<std::is_void_v<Owner>, C, Owner>;
  static_assert(std::is_base_of_v<C, T>, "the field is not a member of the bound class");
  static_assert(detail::kRemoteValueType<M>, "remote values are bool, int, float or std::string");
  RemoteMember m;
  m.Key = std::move(key);
  m.type = detail::RemoteTypeOf<M>();
  m.owner = typeid(T);
  m.get = [field](const void* object) {
    return RemoteData(std::in_place_type<M>, static_cast<const T*>(object)->*field);
  };
  m.set = [field](void* object, const RemoteData& value) {
    if (const M* v = std::get_if<M>(&value)) static_cast<T*>(object)->*field = *v;
  };
  return m;
}

/// A marked property: a getter and a setter of the same value type.
template <class Owner = void, class C, class G, class S>
RemoteMember RemoteValueAttribute(std::string key, G (C::*getter)() const, void (C::*setter)(S)) {
  using T = std::conditional_t<std::is_void_v<Owner>, C, Owner>;
  using V = std::remove_cvref_t<G>;
  static_assert(std::is_base_of_v<C, T>, "the property is not a member of the bound class");
  static_assert(detail::kRemoteValueType<V>, "remote values are bool, int, float or std::string");
  static_assert(std::is_same_v<V, std::remove_cvref_t<S>>, "getter and setter disagree on the type");
  RemoteMember m;
  m.Key = std::move(key);
  m.type = detail::RemoteTypeOf<V>();
  m.isProperty = true;
  m.owner = typeid(T);
  m.get = [getter](const void* object) {
    return RemoteData(std::in_place_type<V>, (static_cast<const T*>(object)->*getter)());
  };
  m.set = [setter](void* object, const RemoteData& value) {
    if (const V* v = std::get_if<V>(&value)) (static_cast<T*>(object)->*setter)(*v);
  };
  return m;
}

}  // namespace API::RemoteConfig
