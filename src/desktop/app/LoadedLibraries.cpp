#include "desktop/app/LoadedLibraries.h"

#include <dlfcn.h>
#include <link.h>

#include <cstddef>

namespace cubiklo::desktop {
namespace {

// Unused where the compiler does not announce AddressSanitizer (clang spells it differently).
[[maybe_unused]] int Pin(struct dl_phdr_info* info, std::size_t /*size*/, void* /*data*/) {
  if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
    // RTLD_NOLOAD only takes another reference to a library already loaded.
    dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }
  return 0;
}

}  // namespace

void LoadedLibraries::PinForLeakReports() {
#if defined(__SANITIZE_ADDRESS__)
  dl_iterate_phdr(Pin, nullptr);
#endif
}

}  // namespace cubiklo::desktop
