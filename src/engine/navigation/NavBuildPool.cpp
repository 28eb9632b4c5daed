/*
 * Shares the numbered jobs of a round between worker threads and the caller. Run publishes the
 * round under the mutex and wakes the workers; both sides claim indices from next_ and mark them
 * in finished_, unlocking while a job runs. The callbacks run on the caller alone, also unlocked.
 */
#include "engine/navigation/NavBuildPool.h"

namespace engine {

NavBuildPool::NavBuildPool(int workers) {
  threads_.reserve(static_cast<std::size_t>(workers));
  for (int k = 0; k < workers; ++k) threads_.emplace_back([this] { Work(); });
}

NavBuildPool::~NavBuildPool() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void NavBuildPool::Run(std::size_t count, const std::function<void(std::size_t)>& job,
                       const std::function<void()>& first, const std::function<void(std::size_t)>& then) {
  {
    const std::lock_guard lock(mutex_);
    job_ = &job;
    count_ = count;
    next_ = 0;
    finished_.assign(count, 0);
    ++round_;
  }
  wake_.notify_all();
  first();
  std::unique_lock lock(mutex_);
  for (std::size_t ready = 0; ready < count;) {
    if (finished_[ready] != 0) {
      lock.unlock();
      then(ready++);
      lock.lock();
    } else if (next_ < count_) {
      const std::size_t index = next_++;
      lock.unlock();
      job(index);
      lock.lock();
      finished_[index] = 1;
    } else {
      // With no index left to claim, a worker must hold job `ready`; its notify after marking it
      // ends this wait.
      done_.wait(lock, [&] { return finished_[ready] != 0; });
    }
  }
  // Every job has returned: a worker that wakes only now finds nothing to take, and the
  // round ends without waiting for it (on a busy machine a worker may wake late).
  job_ = nullptr;
  count_ = 0;
}

void NavBuildPool::Work() {
  unsigned seen = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    // Comparing round numbers lets a worker that was not yet waiting at the notify still join the
    // round.
    wake_.wait(lock, [&] { return stop_ || round_ != seen; });
    if (stop_) return;
    seen = round_;
    while (job_ != nullptr && next_ < count_ && round_ == seen) {
      const std::size_t index = next_++;
      const std::function<void(std::size_t)>* job = job_;
      lock.unlock();
      (*job)(index);
      lock.lock();
      finished_[index] = 1;
      done_.notify_one();
    }
  }
}

}  // namespace engine
