/*
 * Forks a writer, waits on a pipe for its first byte, kills it after the delay, and reads from its
 * wait status whether the signal or an exit ended it.
 */
#include "support/KilledWriter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace testsupport {

void KillWriterAfter(const std::function<void(int readyFd)>& writeForever, std::chrono::microseconds delay) {
  int fds[2] = {-1, -1};
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    writeForever(fds[1]);
    ::_exit(4);  // a writer that ran out of rounds
  }
  ::close(fds[1]);
  char byte = 0;
  // If the child exits without sending, this read returns 0 instead of blocking, because the
  // parent has closed its own write end.
  const bool started = ::read(fds[0], &byte, 1) == 1;
  ::close(fds[0]);
  std::this_thread::sleep_for(delay);
  ::kill(child, SIGKILL);
  int status = 0;
  // Reaps the child before `started` is checked, so a failed start leaves no zombie.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(started) << "the writer ended before its first write (exit " << WEXITSTATUS(status) << ")";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the writer stopped by itself: a write failed (exit " << WEXITSTATUS(status) << ")";
}

}  // namespace testsupport
