// The worker thread: jobs run in the order given, off the calling thread, and their results come
// back whole; the jobs given before it goes are all done.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Worker.h"

namespace acre {
namespace {

TEST(Worker, RunsJobsInOrderOffTheCallingThreadAndGivesTheirResultsBack) {
  Worker worker;
  std::vector<int> order;  // written by the worker only, read after the last result
  std::vector<std::future<std::thread::id>> ran;
  for (int i = 0; i < 20; ++i) {
    ran.push_back(worker.run([i, &order] {
      order.push_back(i);
      return std::this_thread::get_id();
    }));
  }
  std::future<std::string> text = worker.run([] { return std::string(100000, 'x'); });
  EXPECT_EQ(text.get().size(), 100000u);
  for (auto& id : ran) {
    ASSERT_TRUE(Worker::isReady(id));
    EXPECT_EQ(id.get() != std::this_thread::get_id(), Worker::threaded());
  }
  std::vector<int> expected(20);
  for (int i = 0; i < 20; ++i) expected[i] = i;
  EXPECT_EQ(order, expected);
}

TEST(Worker, FinishesTheJobsGivenBeforeItGoes) {
  std::atomic<int> done{0};
  {
    Worker worker;
    for (int i = 0; i < 50; ++i) {
      // The results are dropped: nobody waits, yet the work is done.
      (void)worker.run([&done] {
        std::string work(10000, 'x');  // long enough that most are still queued at the end
        return done += static_cast<int>(work.size() / 10000);
      });
    }
  }
  EXPECT_EQ(done.load(), Worker::threaded() ? 50 : 0);
}

}  // namespace
}  // namespace acre
