#pragma once
// The crash tests' writer: a child process that writes a file over and over until it is
// killed at a random moment, as a player's machine may lose power at any instant.

#include <chrono>
#include <functional>

namespace testsupport {

// Forks a child that runs `writeForever(readyFd)`: it writes for ever, sends one byte on
// readyFd once its first write is done, and _exits with a non-zero code if a write fails.
// Waits for that byte, lets the child run `delay` more and kills it with SIGKILL. Fails the
// current test fatally when the child never finished a write or stopped by itself.
void KillWriterAfter(const std::function<void(int readyFd)>& writeForever, std::chrono::microseconds delay);

}  // namespace testsupport
