// PNG screenshots through stb_image_write; the one place its implementation is compiled.
#include <cstddef>
#include <string>
#include <vector>

#include "desktop/render/Renderer.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace cubiklo::desktop {

// A non-positive size or a buffer shorter than width * height * 4 bytes returns false before
// anything is written; 2 by 2 pixels need 16 bytes. The product is taken in size_t, so a large
// picture does not overflow int.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
  if (width <= 0 || height <= 0) return false;
  if (rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) return false;
  // The last argument is the bytes from one row to the next: rows are packed without padding.
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace cubiklo::desktop
