/*
 * Chooses at compile time, from a field's type, the code that reads, writes and copies it. Vectors
 * and reflected records pass each element or field on to the codec of its own type, so nesting
 * needs no extra code, and the first false from a Read ends the whole read with its error in the
 * LoadContext. Copy hands a CloneMap down the same way, because references need it to find their
 * new targets. References are read in two steps: Read queues the target's path, and AssignRef
 * fills the field once the object is found.
 */
#pragma once
// How one field type is read from JSON, written back, and copied when a tree is instantiated.
// Supported: bool, integers, float, double, std::string, enums (by name when EnumNames is given,
// else by number), Vector2/3, Quaternion (Euler degrees [x,y,z] or [x,y,z,w]), Color ([r,g,b,a] or
// "#RRGGBB[AA]"), std::vector of any of these, Ref<T> (path inside the template), AssetRef<T>
// (resource path) and records with a static Reflect.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_ref.h"
#include "engine/assets/load_context.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

class SceneObject;
template <class T>
class TypeBuilder;
struct TypeInfo;

/// Specialise to read and write an enum by name: a static array of {value, "Name"} pairs.
template <class E>
struct EnumNames {
  // A specialisation sets this to true and adds kValues. Reading and writing both search that
  // table from the front, so when two names share a value, either is read but the first is
  // written.
  static constexpr bool kDefined = false;
};

std::string JsonTypeName(const nlohmann::json& j);
bool ReadColorText(const std::string& text, Color& out);

template <class T>
concept ReflectedRecord = !std::is_base_of_v<Object, T> && requires(TypeBuilder<T> & b) {
  T::Reflect(b);
};

// Declared without a body, so a field type that no specialisation matches fails to compile. Enable
// lets one specialisation cover a whole group of types, such as the integers.
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static bool Read(const nlohmann::json& j, bool& out, LoadContext& ctx) {
    if (!j.is_boolean()) return ctx.Fail("expected true or false, found " + JsonTypeName(j));
    out = j.get<bool>();
    return true;
  }
  static void Write(nlohmann::json& j, bool v) { j = v; }
  static void Copy(bool& d, bool s, const CloneMap&) { d = s; }
};

/// Fails with "<value> is out of range (lo to hi)".
bool FailOutOfRange(const nlohmann::json& j, const std::string& lo, const std::string& hi, LoadContext& ctx);
/// A JSON number that fits a float (or a double, `asFloat` false); false after ctx.Fail.
bool ReadRealNumber(const nlohmann::json& j, bool asFloat, double& out, LoadContext& ctx);

// bool is an integral type in C++, so it is excluded here and keeps its own codec.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(const nlohmann::json& j, T& out, LoadContext& ctx) {
    using Limits = std::numeric_limits<T>;
    // Asked first because is_number_integer is also true for unsigned numbers:
    // 18446744073709551615 taken as a signed 64-bit value would come out as -1.
    if (j.is_number_unsigned()) {
      const auto v = j.get<std::uint64_t>();
      if (!std::in_range<T>(v)) return OutOfRange(j, ctx);
      out = static_cast<T>(v);
      return true;
    }
    if (j.is_number_integer()) {
      const auto v = j.get<std::int64_t>();
      if (!std::in_range<T>(v)) return OutOfRange(j, ctx);
      out = static_cast<T>(v);
      return true;
    }
    // Whole numbers written as floats are accepted: 1e2 and 100.0 read as 100, while 2.5 is
    // refused.
    if (j.is_number_float()) {
      const double d = j.get<double>();
      if (d != std::trunc(d)) return ctx.Fail("expected a whole number, found " + j.dump());
      // Both bounds are powers of two (or 0), exact in a double; inside them the cast is defined.
      if (!(d >= static_cast<double>(Limits::min()) && d < std::ldexp(1.0, Limits::digits)))
        return OutOfRange(j, ctx);
      // For int8_t the test above keeps -128 <= d < 2^7 = 128, so 127.0 passes and 128.0 fails.
      // Comparing with max() as a double would not do for int64_t: it rounds up to 2^63, which no
      // longer fits.
      out = static_cast<T>(d);
      return true;
    }
    return ctx.Fail("expected a whole number, found " + JsonTypeName(j));
  }
  static void Write(nlohmann::json& j, T v) { j = v; }
  static void Copy(T& d, T s, const CloneMap&) { d = s; }

 private:
  static bool OutOfRange(const nlohmann::json& j, LoadContext& ctx) {
    // Promoted so that 8-bit types print as numbers.
    return FailOutOfRange(j, std::to_string(+std::numeric_limits<T>::min()),
                          std::to_string(+std::numeric_limits<T>::max()), ctx);
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static_assert(sizeof(T) <= sizeof(double), "no JSON number fits a wider type");
  static bool Read(const nlohmann::json& j, T& out, LoadContext& ctx) {
    double d = 0;
    if (!ReadRealNumber(j, std::is_same_v<T, float>, d, ctx)) return false;
    out = static_cast<T>(d);
    return true;
  }
  static void Write(nlohmann::json& j, T v) { j = v; }
  static void Copy(T& d, T s, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
  static bool Read(const nlohmann::json& j, std::string& out, LoadContext& ctx) {
    if (!j.is_string()) return ctx.Fail("expected a string, found " + JsonTypeName(j));
    out = j.get<std::string>();
    return true;
  }
  static void Write(nlohmann::json& j, const std::string& v) { j = v; }
  static void Copy(std::string& d, const std::string& s, const CloneMap&) { d = s; }
};

// An enum with names takes a listed name or the number of a listed value. One without names takes
// any whole number its underlying type can hold.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  using U = std::underlying_type_t<E>;
  static bool Read(const nlohmann::json& j, E& out, LoadContext& ctx) {
    if constexpr (EnumNames<E>::kDefined) {
      if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (const auto& [value, name] : EnumNames<E>::kValues) {
          if (s == name) {
            out = value;
            return true;
          }
        }
        std::string names;
        for (const auto& entry : EnumNames<E>::kValues)
          names += (names.empty() ? "" : ", ") + std::string(entry.second);
        return ctx.Fail("unknown value \"" + s + "\" (one of: " + names + ")");
      }
    }
    if (!j.is_number()) return ctx.Fail("expected an enum name or number, found " + JsonTypeName(j));
    U number{};
    if (!FieldCodec<U>::Read(j, number, ctx)) return false;
    if constexpr (EnumNames<E>::kDefined) {
      // Code indexes tables by these: only the named values.
      bool known = false;
      for (const auto& entry : EnumNames<E>::kValues) known = known || static_cast<U>(entry.first) == number;
      if (!known) return ctx.Fail("no value numbered " + std::to_string(number));
    }
    out = static_cast<E>(number);
    return true;
  }
  static void Write(nlohmann::json& j, E v) {
    if constexpr (EnumNames<E>::kDefined) {
      for (const auto& [value, name] : EnumNames<E>::kValues) {
        if (value == v) {
          j = name;
          return;
        }
      }
    }
    // Reached for enums without names and for values the table does not list.
    j = static_cast<U>(v);
  }
  static void Copy(E& d, E s, const CloneMap&) { d = s; }
};

bool ReadFloats(const nlohmann::json& j, float* out, std::size_t minCount, std::size_t maxCount,
                const char* keys, std::size_t& count, LoadContext& ctx);

template <>
struct FieldCodec<Vector2> {
  static bool Read(const nlohmann::json& j, Vector2& out, LoadContext& ctx) {
    // Starts at zero, so {"y": 5} gives (0, 5): an omitted component does not keep the field's
    // earlier value. `out` itself changes only after every component has passed.
    float v[2] = {0, 0};
    std::size_t n = 0;
    if (!ReadFloats(j, v, 2, 2, "xy", n, ctx)) return false;
    out = {v[0], v[1]};
    return true;
  }
  static void Write(nlohmann::json& j, Vector2 v) { j = {v.x, v.y}; }
  static void Copy(Vector2& d, Vector2 s, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<Vector3> {
  static bool Read(const nlohmann::json& j, Vector3& out, LoadContext& ctx) {
    float v[3] = {0, 0, 0};
    std::size_t n = 0;
    if (!ReadFloats(j, v, 3, 3, "xyz", n, ctx)) return false;
    out = {v[0], v[1], v[2]};
    return true;
  }
  static void Write(nlohmann::json& j, Vector3 v) { j = {v.x, v.y, v.z}; }
  static void Copy(Vector3& d, Vector3 s, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<Quaternion> {
  static bool Read(const nlohmann::json& j, Quaternion& out, LoadContext& ctx) {
    float v[4] = {0, 0, 0, 1};
    std::size_t n = 0;
    if (!ReadFloats(j, v, 3, 4, "xyzw", n, ctx)) return false;
    // [0, 90, 0] and {"y": 90} both count as three and are taken as Euler degrees. Four components
    // are x, y, z, w and need not have unit length, since they are normalised here.
    out = n == 3 ? Quaternion::Euler(v[0], v[1], v[2]) : Quaternion{v[0], v[1], v[2], v[3]}.Normalized();
    return true;
  }
  // Four numbers, so a written rotation is read back as a quaternion and not as angles.
  static void Write(nlohmann::json& j, Quaternion q) { j = {q.x, q.y, q.z, q.w}; }
  static void Copy(Quaternion& d, Quaternion s, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<Color> {
  static bool Read(const nlohmann::json& j, Color& out, LoadContext& ctx) {
    if (j.is_string()) {
      if (!ReadColorText(j.get<std::string>(), out)) return ctx.Fail("not a colour: " + j.get<std::string>());
      return true;
    }
    // Alpha starts at 1 for three-number arrays and for objects without "a". Numbers are not
    // limited to 0..1 here.
    float v[4] = {0, 0, 0, 1};
    std::size_t n = 0;
    if (!ReadFloats(j, v, 3, 4, "rgba", n, ctx)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
  }
  static void Write(nlohmann::json& j, Color c) { j = {c.r, c.g, c.b, c.a}; }
  static void Copy(Color& d, Color s, const CloneMap&) { d = s; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static bool Read(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx) {
    if (!j.is_array()) return ctx.Fail("expected an array, found " + JsonTypeName(j));
    out.clear();
    // Sized once, before any element is read: a Ref element queues a pointer to its own slot, and
    // a later resize could move the slots. Clearing first gives each element a fresh default, so
    // fields the JSON omits show nothing of an earlier value.
    out.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      JsonPathScope scope(ctx, i);
      if (!FieldCodec<T>::Read(j[i], out[i], ctx)) return false;
    }
    return true;
  }
  static void Write(nlohmann::json& j, const std::vector<T>& v) {
    j = nlohmann::json::array();
    for (const T& e : v) {
      nlohmann::json item;
      FieldCodec<T>::Write(item, e);
      j.push_back(std::move(item));
    }
  }
  static void Copy(std::vector<T>& d, const std::vector<T>& s, const CloneMap& map) {
    d.clear();
    d.resize(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) FieldCodec<T>::Copy(d[i], s[i], map);
  }
};

/// Finds the wanted component on an object for a template reference.
template <class T>
bool AssignRef(Ref<T>& out, SceneObject& found) {
  // A reference to the object itself always succeeds; a component reference fails when
  // GetComponent finds none.
  if constexpr (std::is_same_v<T, SceneObject>) {
    out = Ref<T>(&found);
    return true;
  } else {
    T* c = found.GetComponent<T>();
    out = Ref<T>(c);
    return c != nullptr;
  }
}

template <class T>
struct FieldCodec<Ref<T>> {
  static bool Read(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx) {
    // Cleared first, so null and every failure leave an empty reference.
    out = Ref<T>();
    if (j.is_null()) return true;
    if (!j.is_string())
      return ctx.Fail("expected a reference (a path inside the template), found " + JsonTypeName(j));
    if (!ctx.inTemplate) return ctx.Fail("object references are only allowed inside templates");
    // The target may not be built yet, so its path is queued instead. `slot` points at the field
    // itself, so the object holding it must stay alive and unmoved until `assign` has run. The
    // JSON path is stored too, because the scopes will have removed it by then.
    Ref<T>* slot = &out;
    ctx.refs.push_back({ctx.jsonPath, j.get<std::string>(), typeid(T).name(),
                        [slot](SceneObject& found) { return AssignRef(*slot, found); }});
    return true;
  }
  // The target is not kept: what is written here reads back as an empty reference.
  static void Write(nlohmann::json& j, const Ref<T>&) { j = nullptr; }
  static void Copy(Ref<T>& d, const Ref<T>& s, const CloneMap& map) {
    // A hit means the target was copied too, and the static_cast relies on the map pairing each id
    // with a copy of the same class. Targets outside the tree, and components left out of the
    // copy, have no entry, so the reference keeps pointing at the original.
    Object* mapped = map.Find(s.id());
    d = mapped ? Ref<T>(static_cast<T*>(mapped)) : s;
  }
};

bool CheckResourceExists(const std::string& path, LoadContext& ctx);

template <class T>
struct FieldCodec<AssetRef<T>> {
  static bool Read(const nlohmann::json& j, AssetRef<T>& out, LoadContext& ctx) {
    if (j.is_null()) {
      out = AssetRef<T>();
      return true;
    }
    if (!j.is_string()) return ctx.Fail("expected a resource path, found " + JsonTypeName(j));
    const std::string path = j.get<std::string>();
    // An empty path skips the check. Only existence is tested: whether the file parses or holds a
    // T is not looked at here.
    if (!path.empty() && !CheckResourceExists(path, ctx)) return false;
    out = AssetRef<T>(path);
    return true;
  }
  static void Write(nlohmann::json& j, const AssetRef<T>& v) { j = v.path(); }
  static void Copy(AssetRef<T>& d, const AssetRef<T>& s, const CloneMap&) { d = s; }
};

/// Field table of a plain record, built once.
template <class T>
const TypeInfo& RecordInfo();
bool ReadRecordFields(const TypeInfo& info, void* object, const nlohmann::json& j, LoadContext& ctx);
void WriteRecordFields(const TypeInfo& info, const void* object, nlohmann::json& j);
void CopyRecordFields(const TypeInfo& info, void* dst, const void* src, const CloneMap& map);

template <ReflectedRecord T>
struct FieldCodec<T> {
  static bool Read(const nlohmann::json& j, T& out, LoadContext& ctx) {
    return ReadRecordFields(RecordInfo<T>(), &out, j, ctx);
  }
  static void Write(nlohmann::json& j, const T& v) { WriteRecordFields(RecordInfo<T>(), &v, j); }
  static void Copy(T& d, const T& s, const CloneMap& map) { CopyRecordFields(RecordInfo<T>(), &d, &s, map); }
};

/// Records that bring their own nlohmann to_json/from_json (found by argument lookup).
template <class T>
concept JsonRecord = !ReflectedRecord<T> && std::is_class_v<T> && !std::is_base_of_v<Object, T> &&
                     requires(const nlohmann::json& cj, nlohmann::json& j, T& t) {
  from_json(cj, t);
  to_json(j, t);
};

// JsonRecord excludes reflected types, so a type with both Reflect and to_json/from_json takes the
// reflected codec and the two specialisations do not compete.
template <JsonRecord T>
struct FieldCodec<T> {
  static bool Read(const nlohmann::json& j, T& out, LoadContext& ctx) {
    try {
      // Works on a copy of `out`: members that from_json leaves alone keep their present values,
      // and a throw half way leaves `out` as it was.
      T value = out;
      from_json(j, value);
      out = std::move(value);
      return true;
    } catch (const std::exception& e) {
      return ctx.Fail(e.what());
    }
  }
  static void Write(nlohmann::json& j, const T& v) { to_json(j, v); }
  static void Copy(T& d, const T& s, const CloneMap&) { d = s; }
};

/// Reads or writes a whole reflected record from or to JSON text (settings, save files).
template <ReflectedRecord T>
bool RecordFromJson(const nlohmann::json& j, T& out, std::string& error) {
  // inTemplate stays false, so a Ref given as a path is refused. That matters because `value` is
  // moved from below, and a queued slot would still point into it.
  LoadContext ctx;
  ctx.file = "record";
  // Starts from T's defaults and not from `out`, so fields the JSON omits are reset; `out` changes
  // only on success.
  T value{};
  if (!FieldCodec<T>::Read(j, value, ctx)) {
    error = ctx.error;
    return false;
  }
  out = std::move(value);
  return true;
}
template <ReflectedRecord T>
nlohmann::json RecordToJson(const T& v) {
  nlohmann::json j;
  FieldCodec<T>::Write(j, v);
  return j;
}

}  // namespace engine
