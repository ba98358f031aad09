/*
 * Holds a set of layers as bits, bit n for layer n, and converts it to and from JSON. Reading
 * accepts a list or an unsigned number, while writing gives a list, so 257 comes back as [0, 8].
 */
#pragma once
// A set of the 32 layers. Authored as a list of layer numbers ([0, 8]) or as the raw bit mask.
#include <cstdint>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct LayerMask {
  std::uint32_t value = 0;

  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
  // Layers must be 0 to 31, as a wider shift is undefined; duplicates do no harm.
  static constexpr LayerMask Of(std::initializer_list<int> layers) {
    LayerMask m;
    for (int l : layers) m.value |= 1u << l;
    return m;
  }
  constexpr operator std::uint32_t() const { return value; }
};

inline void to_json(nlohmann::json& j, const LayerMask& m) {
  j = nlohmann::json::array();
  for (int l = 0; l < 32; ++l) {
    if (m.Contains(l)) j.push_back(l);
  }
}

inline void from_json(const nlohmann::json& j, LayerMask& m) {
  // A negative number is not unsigned, so it falls through to the list check and is rejected
  // there.
  if (j.is_number_unsigned()) {
    const auto bits = j.get<std::uint64_t>();
    if (bits > 0xffffffffull)
      throw std::invalid_argument("layer mask " + j.dump() + " has bits above layer 31");
    m.value = static_cast<std::uint32_t>(bits);
    return;
  }
  if (!j.is_array()) throw std::invalid_argument("expected a list of layer numbers 0..31, found " + j.dump());
  LayerMask out;
  for (const auto& e : j) {
    if (!e.is_number_integer() || e.get<long long>() < 0 || e.get<long long>() > 31)
      throw std::invalid_argument("layer " + e.dump() + " is not a number 0..31");
    out.value |= 1u << e.get<int>();
  }
  // Assigned only once the whole list has passed, so a bad entry leaves `m` unchanged.
  m = out;
}

}  // namespace engine
