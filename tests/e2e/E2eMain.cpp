// The end-to-end tests' entry: with neither a virtual X server nor a display they all report
// themselves skipped.

#include "GameWindowFixture.h"

// The fixture reads screenshots through stb_image; its code is compiled here, once.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!e2e::kUseXvfb && !e2e::HaveDisplay()) {
    std::fprintf(stderr, "e2e: no display and no xvfb-run; skipping (scripts/install-deps installs it)\n");
    return e2e::kSkip;
  }
  return RUN_ALL_TESTS();
}
