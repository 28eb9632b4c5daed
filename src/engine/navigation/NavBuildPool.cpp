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
    busy_ = static_cast<int>(threads_.size());
    ++round_;
  }
  wake_.notify_all();
  first();
  for (std::size_t ready = 0; ready < count;) {
    bool finished = false;
    {
      const std::lock_guard lock(mutex_);
      finished = finished_[ready] != 0;
    }
    if (finished) {
      then(ready++);
      continue;
    }
    if (TakeOne(job, count)) continue;
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return finished_[ready] != 0; });
  }
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return busy_ == 0; });
  job_ = nullptr;
}

bool NavBuildPool::TakeOne(const std::function<void(std::size_t)>& job, std::size_t count) {
  std::size_t index = 0;
  {
    const std::lock_guard lock(mutex_);
    if (next_ >= count) return false;
    index = next_++;
  }
  job(index);
  {
    const std::lock_guard lock(mutex_);
    finished_[index] = 1;
  }
  done_.notify_all();
  return true;
}

void NavBuildPool::Drain(const std::function<void(std::size_t)>& job, std::size_t count) {
  while (TakeOne(job, count)) {
  }
}

void NavBuildPool::Work() {
  unsigned seen = 0;
  for (;;) {
    const std::function<void(std::size_t)>* job = nullptr;
    std::size_t count = 0;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || round_ != seen; });
      if (stop_) return;
      seen = round_;
      job = job_;
      count = count_;
    }
    Drain(*job, count);
    {
      const std::lock_guard lock(mutex_);
      --busy_;
    }
    done_.notify_all();
  }
}

}  // namespace engine
