#pragma once
// SIGINT, SIGTERM and SIGHUP as a request to stop: the first one is noted, and the program
// ends its current step and stops in order (whole files, one line saying why); the handler
// then falls back to the default, so a second signal ends the process at once.

#include <string>

namespace engine {

class StopSignals {
 public:
  static void Catch();
  // The signal received, or 0.
  [[nodiscard]] static int Received();
  // "SIGTERM".
  [[nodiscard]] static std::string Name(int signal);
};

}  // namespace engine
