/*
 * Moves pixels between image files and CpuImage through the stb libraries, as four bytes per
 * pixel. Failures come back as false, and loading and writing also fill in a message that starts
 * with the file name.
 */
#include "engine/render/image_file.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

// Reads the whole file into memory and decodes it from there, so a file that cannot be opened is
// told apart from one that cannot be decoded. On failure out is left untouched.
bool LoadPngFile(const std::string& file, CpuImage& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot open";
    return false;
  }
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb expand any source to RGBA; channels receives the file's own count and is
  // not used.
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) {
    const char* why = stbi_failure_reason();
    error = file + ": not a readable PNG (" + (why ? why : "unknown reason") + ")";
    return false;
  }
  out.Resize(w, h);
  std::memcpy(out.rgba.data(), pixels, out.rgba.size());
  // The decoded buffer belongs to stb, so it is copied out and then freed here.
  stbi_image_free(pixels);
  return true;
}

bool ReadPngSize(const std::string& file, int& width, int& height) {
  int channels = 0;
  return stbi_info(file.c_str(), &width, &height, &channels) != 0 && width > 0 && height > 0;
}

bool WritePngFile(const std::string& file, const CpuImage& image, std::string& error) {
  // The byte count must match exactly: a 2x3 image needs 24 bytes, written with a row stride of 8.
  if (image.width < 1 || image.height < 1 ||
      image.rgba.size() !=
          static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
    error = file + ": image of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
            " has no pixels to write";
    return false;
  }
  if (!stbi_write_png(file.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    error = file + ": cannot write the PNG";
    return false;
  }
  return true;
}

}  // namespace engine
