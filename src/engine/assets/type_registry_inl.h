/*
 * Fills in the registry entries whose contents depend on the C++ class. Registering adds the
 * entry, sets its factory and pointer cast, then runs the class's Reflect through a TypeBuilder
 * that appends the fields. Base copies a base class's accessors into the derived entry, and
 * RecordInfo builds a description for a plain record outside the registry.
 */
#pragma once
// Template members of the type registry.
#include "engine/assets/data_asset.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"

namespace engine {

namespace detail {
template <class F>
struct ReflectArg {};
template <class B>
struct ReflectArg<void (*)(TypeBuilder<B>&)> {
  using type = B;
};

// A class without a Reflect of its own still gets the fields of the base whose Reflect it inherits.
template <class T>
void ReflectInto(TypeBuilder<T>& builder) {
  // The call compiles only when Reflect accepts a TypeBuilder<T>. An inherited Reflect that takes
  // a TypeBuilder<B>& does not, so the next branch reads B from the function's signature.
  if constexpr (requires(TypeBuilder<T> & b) { T::Reflect(b); }) {
    T::Reflect(builder);
  } else if constexpr (requires { typename ReflectArg<decltype(&T::Reflect)>::type; }) {
    using B = typename ReflectArg<decltype(&T::Reflect)>::type;
    if constexpr (std::is_base_of_v<B, T>) builder.template Base<B>();
  }
}
}  // namespace detail

template <class T>
const TypeInfo& TypeRegistry::RegisterComponent(std::string name) {
  static_assert(std::is_base_of_v<Component, T>, "RegisterComponent needs a Component");
  TypeInfo& info = Add(std::move(name), typeid(T), TypeKind::Component);
  info.tickMask = TickMaskOf<T>();
  info.makeComponent = [] { return std::unique_ptr<Component>(new T()); };
  info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
  // The field accessors cast their void* straight to T*. These casts apply any base-class offset
  // first, while the types are still known.
  info.self = [](Object* o) -> void* { return static_cast<T*>(static_cast<Component*>(o)); };
  TypeBuilder<T> builder(info);
  detail::ReflectInto(builder);
  return info;
}

template <class T>
const TypeInfo& TypeRegistry::RegisterAsset(std::string name) {
  static_assert(std::is_base_of_v<DataAsset, T>, "RegisterAsset needs a DataAsset");
  TypeInfo& info = Add(std::move(name), typeid(T), TypeKind::Asset);
  info.makeAsset = [] { return std::unique_ptr<DataAsset>(new T()); };
  info.self = [](Object* o) -> void* { return static_cast<T*>(static_cast<DataAsset*>(o)); };
  TypeBuilder<T> builder(info);
  detail::ReflectInto(builder);
  return info;
}

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
  static_assert(std::is_base_of_v<B, T>, "Base<B>: B is not a base class");
  const TypeInfo* base = TypeRegistry::Find(typeid(B));
  if (!base) {
    // Unregistered base: reflect it directly when it can be.
    if constexpr (requires(TypeBuilder<B> & b) { B::Reflect(b); }) {
      // A temporary is enough: AddAdjusted copies the accessors into its own lambdas, so nothing
      // refers to tmp after this block.
      TypeInfo tmp;
      TypeBuilder<B> builder(tmp);
      B::Reflect(builder);
      base = nullptr;
      for (const FieldInfo& f : tmp.fields) AddAdjusted<B>(f);
    }
    return *this;
  }
  // The fields are copied as they stand now; registering the base again later does not change this
  // class.
  for (const FieldInfo& f : base->fields) AddAdjusted<B>(f);
  return *this;
}

template <ReflectedRecord T>
const TypeInfo& RecordInfoImpl() {
  // Built on first use and kept until the program ends, so the returned reference stays valid.
  static const TypeInfo info = [] {
    TypeInfo i;
    i.name = typeid(T).name();
    i.kind = TypeKind::Record;
    i.type = typeid(T);
    TypeBuilder<T> builder(i);
    T::Reflect(builder);
    return i;
  }();
  return info;
}

template <class T>
const TypeInfo& RecordInfo() {
  return RecordInfoImpl<T>();
}

}  // namespace engine
