#pragma once
// Under LeakSanitizer, the system's GL and window libraries are unloaded before the leak
// check runs at exit, so their one-time allocations are reported from "<unknown module>"
// and cannot be suppressed by library (scripts/lsan.supp). Pinning every library loaded
// so far keeps their names in the report; in other builds this does nothing.

namespace cubiklo::desktop {

class LoadedLibraries {
 public:
  static void PinForLeakReports();
};

}  // namespace cubiklo::desktop
