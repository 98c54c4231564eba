/*
 * Checks that work posted from any thread runs on the main thread at a later frame, in order and
 * once, and that other work can be sent to a worker. The fixture has already created the
 * dispatcher and processed it once, so the test thread counts as the main thread. Posting only
 * queues an action, and each step of the engine runs what was queued before it.
 */
#include "core/dispatcher/Dispatcher.h"

#include "CoreFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Corvane::Core;
using engine::LogLevel;

namespace {
class DispatcherTest : public core_tests::CoreFixture {};
}  // namespace

TEST_F(DispatcherTest, ActionsRunAtTheNextFrameInPostingOrder) {
  std::vector<int> order;
  for (int i = 0; i < 20; ++i) Dispatcher::RunOnMainThread([&order, i] { order.push_back(i); });
  EXPECT_TRUE(order.empty()) << "posting never runs an action at once";
  Step();
  ASSERT_EQ(order.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(order[i], i);
}

TEST_F(DispatcherTest, PostsFromSeveralThreadsKeepEachThreadsOrder) {
  constexpr int kThreads = 4;
  constexpr int kPosts = 1000;
  std::vector<std::pair<int, int>> seen;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The workers only post. The vector itself is changed by the actions, which run on the main
    // thread inside Step, so it needs no lock.
    threads.emplace_back([&seen, t] {
      for (int i = 0; i < kPosts; ++i) Dispatcher::RunOnMainThread([&seen, t, i] { seen.emplace_back(t, i); });
    });
  }
  while (seen.size() < static_cast<std::size_t>(kThreads * kPosts)) Step();
  for (auto& thread : threads) thread.join();
  // Threads may interleave freely, but the indices of each one must count up from 0 without a gap.
  std::vector<int> next(kThreads, 0);
  for (auto [thread, index] : seen) EXPECT_EQ(index, next[thread]++) << "thread " << thread;
}

TEST_F(DispatcherTest, ActionPostedByARunningActionWaitsForTheNextFrame) {
  std::vector<std::string> order;
  Dispatcher::RunOnMainThread([&] {
    order.push_back("outer");
    Dispatcher::RunOnMainThread([&] { order.push_back("inner"); });
  });
  Step();
  EXPECT_EQ(order, (std::vector<std::string>{"outer"}));
  Step();
  EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(DispatcherTest, ThrowingActionIsLoggedTheBatchGoesOnAndNothingRunsTwice) {
  int runs = 0;
  int after = 0;
  Dispatcher::RunOnMainThread([&] {
    ++runs;
    throw std::runtime_error("action failed");
  });
  Dispatcher::RunOnMainThread([&] { ++after; });
  Step();
  // The second frame would show an action that was left in the queue after the exception.
  Step();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(Logs().Contains(LogLevel::Exception, "action failed"));
}

TEST_F(DispatcherTest, MainThreadIsKnownOnlyAfterTheFirstProcessing) {
  // Undoes the setup of the fixture, which has already processed the dispatcher once.
  Dispatcher::ResetForTests();
  EXPECT_FALSE(Dispatcher::IsOnMainThread()) << "no dispatcher yet";
  Dispatcher::Initialize();
  EXPECT_FALSE(Dispatcher::IsOnMainThread()) << "not processed yet";
  Step();
  EXPECT_TRUE(Dispatcher::IsOnMainThread());
  bool onWorker = true;
  std::thread([&] { onWorker = Dispatcher::IsOnMainThread(); }).join();
  EXPECT_FALSE(onWorker);
}

TEST_F(DispatcherTest, DestroyedDispatcherLeavesNoMainThread) {
  engine::GameObject* object = engine::GameObject::Find("Dispatcher");
  ASSERT_NE(object, nullptr);
  engine::Object::Destroy(object);
  // Destruction takes effect as the frame runs, not in the Destroy call.
  Step();
  EXPECT_FALSE(Dispatcher::IsOnMainThread());
}

TEST_F(DispatcherTest, InitializeMakesOnePersistentObjectThatSurvivesSceneLoads) {
  // A second call, after the one in the fixture, which must not make another object.
  Dispatcher::Initialize();
  EXPECT_EQ(Engine().FindObjectsOfType<Dispatcher>().size(), 1u);
  engine::GameObject* object = engine::GameObject::Find("Dispatcher");
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(object->IsPersistent());
}

TEST_F(DispatcherTest, RunAsyncRunsOnAWorkerThread) {
  std::atomic<bool> ran{false};
  std::thread::id where;
  Dispatcher::RunAsync(std::function<void(int)>([&](int value) {
                         where = std::this_thread::get_id();
                         // Stored after `where` is written, so a reader that sees true also sees
                         // the thread id.
                         ran.store(value == 3);
                       }),
                       3);
  // Waits up to about a second: 500 rounds of 2 ms.
  for (int i = 0; i < 500 && !ran.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(ran.load());
  EXPECT_NE(where, std::this_thread::get_id());
}
