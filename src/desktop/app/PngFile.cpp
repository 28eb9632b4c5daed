/*
 * Encodes RGBA pixels to PNG bytes in memory and hands them to the output file only once the
 * encoding has succeeded.
 */
#include "desktop/app/PngFile.h"

#include <cstddef>
#include <string_view>

#include "engine/OutputFile.h"

// The implementation is compiled once, with the renderer's screenshot code.
#include <stb_image_write.h>

namespace cubiklo::desktop {
namespace {

extern "C" void Append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

std::string PngFile::Write(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
  // Widening to size_t comes before the multiplication, so a large picture does not overflow int.
  // A 2x2 picture needs 16 bytes; a longer buffer is accepted.
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return path + ": no picture to write (" + std::to_string(width) + "x" + std::to_string(height) + ")";
  }
  std::string png;
  // The last argument is the row stride in bytes, so rows must be packed without padding.
  if (stbi_write_png_to_func(Append, &png, width, height, 4, rgba.data(), width * 4) == 0) {
    return path + ": the picture could not be encoded";
  }
  return engine::OutputFile::WriteWhole(path, png);
}

}  // namespace cubiklo::desktop
