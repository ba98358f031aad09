#include "kodo/core/identificator.h"

#include <cstdint>
#include <random>

namespace KodoExtension {

void Identificator::ResetID() {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::random_device device;
  std::string id;
  id.reserve(32);
  // random_device yields 32 bits per call: four calls make the 128 bits.
  for (int word = 0; word < 4; ++word) {
    const std::uint32_t bits = device();
    for (int shift = 28; shift >= 0; shift -= 4) id += kDigits[(bits >> shift) & 15u];
  }
  UniqueID = std::move(id);
}

}  // namespace KodoExtension
