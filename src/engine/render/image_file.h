#pragma once
// PNG files to and from CpuImage (RGBA8, top row first).
#include <string>

#include "engine/render/cpu_image.h"

namespace engine {

/// Reads any PNG as RGBA8. false with `error` naming the file and the reason.
bool LoadPngFile(const std::string& file, CpuImage& out, std::string& error);
/// The pixel size from the file's header alone; false when it is no readable PNG.
bool ReadPngSize(const std::string& file, int& width, int& height);
/// false with `error` naming the file when it cannot be written.
bool WritePngFile(const std::string& file, const CpuImage& image, std::string& error);

}  // namespace engine
