// draw-icons DIR SIZE...: writes the game's icon as DIR/SIZExSIZE/apps/NAME.png for each
// SIZE, the layout of a freedesktop icon theme. NAME is the desktop entry's id.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "desktop/app/AppIcon.h"
#include "desktop/render/Renderer.h"

// Takes DIR, NAME and then the sizes. Returns 2 for bad arguments and 1 for a failed write,
// stopping at the first problem, so icons already written stay on disk.
int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: draw-icons DIR NAME SIZE...\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const std::string name = argv[2];
  for (int i = 3; i < argc; ++i) {
    // atoi stops at the first character that is no digit, so "48px" counts as 48, and text without
    // a number gives 0.
    const int size = std::atoi(argv[i]);
    if (size < cubiklo::desktop::AppIcon::kMinSize || size > cubiklo::desktop::AppIcon::kMaxSize) {
      std::fprintf(stderr, "draw-icons: '%s' is not a size from %d to %d\n", argv[i],
                   cubiklo::desktop::AppIcon::kMinSize, cubiklo::desktop::AppIcon::kMaxSize);
      return 2;
    }
    const std::string side = std::to_string(size);
    // Size 48 gives DIR/48x48/apps.
    const std::filesystem::path folder = root / (side + "x" + side) / "apps";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / (name + ".png");
    // `ec` is tested first, so nothing is drawn or written when the folder could not be made.
    if (ec || !cubiklo::desktop::WritePng(file.string(), size, size, cubiklo::desktop::AppIcon::Rgba(size))) {
      std::fprintf(stderr, "draw-icons: cannot write %s\n", file.string().c_str());
      return 1;
    }
  }
  return 0;
}
