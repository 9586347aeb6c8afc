// One background thread for work that needs neither the scene graph nor GL: decoding pictures
// ahead of the scene that shows them, encoding and writing a photo. Jobs run one at a time, in
// the order given; a job works only on what it was handed (its own copies of bytes or pixels)
// and gives back a value that the main thread takes in its frame loop.
//
//   std::future<Image> decoded = worker.run([bytes] { return decode(bytes); });
//   ...a later frame, on the main thread...
//   if (Worker::isReady(decoded)) use(decoded.get());   // or get() at once: it waits
//
// Where there are no threads (a web page built without them) a job runs when its result is
// first asked for with get(), on the thread that asks; isReady() is then always false.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

namespace acre {

// Whether this build has threads to run a worker on.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kWorkerThreads = false;
#else
inline constexpr bool kWorkerThreads = true;
#endif

class Worker {
 public:
  Worker();
  // Finishes the jobs already given, then ends the thread.
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  template <class Job>
  std::future<std::invoke_result_t<Job>> run(Job job) {
    using Result = std::invoke_result_t<Job>;
    if constexpr (!kWorkerThreads) {
      return std::async(std::launch::deferred, std::move(job));
    } else {
      auto task = std::make_shared<std::packaged_task<Result()>>(std::move(job));
      std::future<Result> result = task->get_future();
      post([task] { (*task)(); });
      return result;
    }
  }

  // Whether the job behind `result` has finished (never for a job that waits to be asked).
  template <class T>
  static bool isReady(const std::future<T>& result) {
    return result.valid() && result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }

  static constexpr bool threaded() { return kWorkerThreads; }

 private:
  void post(std::function<void()> job);
  void loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool ending_ = false;
  std::thread thread_;  // started on the first job
};

}  // namespace acre
