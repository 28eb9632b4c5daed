#pragma once
// Screenshots as PNG files, encoded in memory and written through a checked file, so a full
// disk is reported instead of leaving an empty file that passed for a screenshot.

#include <string>
#include <vector>

namespace cubiklo::desktop {

class PngFile {
 public:
  // `rgba` holds the rows top to bottom. The error ("PATH: reason"), or empty.
  [[nodiscard]] static std::string Write(const std::string& path, int width, int height,
                                         const std::vector<unsigned char>& rgba);
};

}  // namespace cubiklo::desktop
