/*
 * Stores the number of a caught signal in an atomic from the handler, and leaves acting on it to
 * whoever reads Received().
 */
#include "engine/StopSignals.h"

#include <signal.h>
#include <string.h>

#include <atomic>

namespace engine {
namespace {

std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

extern "C" void OnStopSignal(int signal) { received.store(signal); }

}  // namespace

void StopSignals::Catch() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // The reset is per signal: after SIGINT, a first SIGTERM is still caught and replaces the stored
  // number.
  action.sa_flags = SA_RESETHAND;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

int StopSignals::Received() { return received.load(); }

std::string StopSignals::Name(int signal) {
  const char* name = sigabbrev_np(signal);
  return name != nullptr ? "SIG" + std::string(name) : "signal " + std::to_string(signal);
}

}  // namespace engine
