#include "core/promises/Promise.h"

#include "CoreFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

using namespace Corvane::Core;

namespace {
class PromiseThreadsTest : public core_tests::CoreFixture {};

constexpr int kThreads = 8;
constexpr int kRounds = 4000;
}  // namespace

// Several threads take and drop promises of both kinds at once. Every promise handed out carries an id that no
// other carried, and once every thread is done, every promise ever built is back in its pool.
TEST_F(PromiseThreadsTest, ConcurrentTakeAndDropGivesUniqueIdsAndLosesNothing) {
  Promise<>::Init();
  std::vector<std::vector<std::int32_t>> idsPerThread(kThreads);
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      std::vector<std::int32_t>& ids = idsPerThread[t];
      ids.reserve(kRounds * 3);
      std::vector<Ref<IBasePromise>> held;
      for (int i = 0; i < kRounds; ++i) {
        auto plain = Promise<>::Create();
        auto typed = Promise<std::int64_t>::Create();
        ids.push_back(plain->Id());
        ids.push_back(typed->Id());
        // A short chain made and dropped off the main thread: Then takes from the value-less pool too.
        auto next = plain->Then();
        ids.push_back(next->Id());
        if (i % 3 == 0) held.emplace_back(typed);
        if (held.size() > 16) held.erase(held.begin(), held.begin() + 8);
      }
    });
  }
  go.store(true);
  for (auto& thread : threads) thread.join();

  std::vector<std::int32_t> all;
  for (const auto& ids : idsPerThread) all.insert(all.end(), ids.begin(), ids.end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "an id was handed out twice";

  EXPECT_EQ(Promise<>::PooledCount(), Promise<>::ConstructedCount());
  EXPECT_EQ(Promise<std::int64_t>::PooledCount(), Promise<std::int64_t>::ConstructedCount());
  // The pools were reused, not grown per take.
  EXPECT_LT(Promise<>::ConstructedCount(), static_cast<std::size_t>(kThreads * kRounds));
}

// Producers on other threads settle with waitForMainThread; each settlement lands exactly once, on the main thread,
// at a later frame.
TEST_F(PromiseThreadsTest, SettlementsFromOtherThreadsHopToTheMainThread) {
  constexpr int kPerThread = 500;
  constexpr int kProducers = 4;
  std::vector<Ref<Promise<int>>> typed;
  std::vector<Ref<Promise<>>> plain;
  const std::thread::id mainThread = std::this_thread::get_id();
  std::atomic<int> offMainCallbacks{0};
  std::vector<int> results(kProducers * kPerThread, -1);
  int rejections = 0;
  for (int i = 0; i < kProducers * kPerThread; ++i) {
    typed.push_back(Promise<int>::Create());
    typed.back()->Done([&, i](int value) {
      if (std::this_thread::get_id() != mainThread) ++offMainCallbacks;
      results[i] = value;
    });
    plain.push_back(Promise<>::Create());
    plain.back()->Catch([&](const Error&) {
      if (std::this_thread::get_id() != mainThread) ++offMainCallbacks;
      ++rejections;
    });
  }

  std::vector<std::thread> producers;
  for (int t = 0; t < kProducers; ++t) {
    producers.emplace_back([&, t] {
      for (int i = t * kPerThread; i < (t + 1) * kPerThread; ++i) {
        typed[i]->Resolve(i, true);
        plain[i]->Reject(MakeError("worker"), true);
      }
    });
  }
  // Frames run while the producers post.
  for (int frame = 0; frame < 1000 && rejections < kProducers * kPerThread; ++frame) Step();
  for (auto& producer : producers) producer.join();
  Step();

  EXPECT_EQ(offMainCallbacks.load(), 0);
  EXPECT_EQ(rejections, kProducers * kPerThread);
  for (int i = 0; i < kProducers * kPerThread; ++i) ASSERT_EQ(results[i], i);
  EXPECT_EQ(Logs().Count(engine::LogLevel::Error), 0u);
}

// Promises made on the main thread count its references without atomics; other threads copy and drop references
// to them, and drop the last reference of some. Whichever thread lets go last, every promise goes back to its pool
// exactly once (after the main thread's next take for the releases handed over to it), and lets go of what its
// callbacks captured.
TEST_F(PromiseThreadsTest, ReferencesDroppedOnOtherThreadsReturnEveryPromiseOnce) {
  constexpr int kWorkers = 4;
  constexpr int kPerWorker = 300;
  Promise<>::Init();
  auto watched = std::make_shared<int>(0);
  std::vector<std::vector<Ref<Promise<int>>>> handed(kWorkers);
  std::vector<Ref<Promise<int>>> kept;
  for (int t = 0; t < kWorkers; ++t) {
    for (int i = 0; i < kPerWorker; ++i) {
      auto promise = Promise<int>::Create();
      promise->Done([watched](int) {});
      handed[t].push_back(promise);
      handed[t].push_back(promise);
      // Every other promise the main thread keeps too, and drops while the workers still hold theirs.
      if (i % 2 == 0) kept.push_back(promise);
    }
  }
  std::atomic<int> ready{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < kWorkers; ++t) {
    workers.emplace_back([&, t] {
      ++ready;
      while (ready.load() < kWorkers + 1) std::this_thread::yield();
      std::vector<Ref<Promise<int>>>& mine = handed[t];
      for (std::size_t i = 0; i < mine.size(); i += 2) {
        Ref<Promise<int>> copy = mine[i];
        mine[i].Reset();
        copy->Resolve(static_cast<int>(i), true);
        mine[i + 1].Reset();
      }
    });
  }
  ++ready;
  kept.clear();
  for (auto& worker : workers) worker.join();
  Step();

  EXPECT_EQ(watched.use_count(), 1);
  EXPECT_EQ(Promise<int>::PooledCount(), Promise<int>::ConstructedCount());
  EXPECT_EQ(Promise<int>::ConstructedCount(), static_cast<std::size_t>(kWorkers * kPerWorker));
  // A pooled promise handed out again starts clean and counts from one.
  auto again = Promise<int>::Create();
  EXPECT_EQ(again->CurrentState(), PromiseState::Pending);
  again.Reset();
  EXPECT_EQ(Promise<int>::PooledCount(), Promise<int>::ConstructedCount());
  EXPECT_EQ(Logs().Count(engine::LogLevel::Error), 0u);
}
