#pragma once
// A few threads that build the tiles of one commit of the walkable surface. Each tile's build
// reads the shapes and writes only its own result, so the surface is the same whatever the
// threads and their order; the caller links the results into Detour alone, in a fixed order,
// while the workers build the rest.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class NavBuildPool {
 public:
  explicit NavBuildPool(int workers);
  ~NavBuildPool();
  NavBuildPool(const NavBuildPool&) = delete;
  NavBuildPool& operator=(const NavBuildPool&) = delete;

  // Calls job(i) for every i in [0, count), on the workers and the calling thread. On the
  // calling thread it first calls `first()` once the workers are busy, then then(i) for every
  // i in order, each as soon as job(i) has returned, taking jobs itself while the next
  // result is not ready. Returns once every call has returned, without waiting for workers
  // that took no job.
  void Run(std::size_t count, const std::function<void(std::size_t)>& job, const std::function<void()>& first,
           const std::function<void(std::size_t)>& then);

 private:
  // Takes jobs of each round until none is left.
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  const std::function<void(std::size_t)>* job_ = nullptr;
  std::size_t count_ = 0;
  std::size_t next_ = 0;
  std::vector<char> finished_;  // per job of the current round
  unsigned round_ = 0;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace engine
