/*
 * Drives pools of items through making, taking, returning and disposing, and checks them by a log
 * the items write to, a count of factory calls and the pools' own counters. The plain pools hold
 * small rows whose hooks fill that log; the component pools hold engine objects and are read by
 * whether the game object is switched on. Pools made through Create also enter a static registry,
 * which the plain fixture empties after each test.
 */
#include "core/pooling/BasePooled.h"
#include "core/pooling/BehaviourPool.h"
#include "core/pooling/Pool.h"
#include "core/pooling/SimplePool.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

using namespace Corvane::Core::Pooling;

namespace {
// Records its life in a shared log.
class Row : public BasePooled {
 public:
  Row(std::vector<std::string>& log, int id) : log(log), id(id) {}
  void Dispose() override { log.push_back("dispose " + std::to_string(id)); }
  int Id() const { return id; }

 protected:
  void OnTakenFromPool() override { log.push_back("taken " + std::to_string(id)); }
  void OnReturnedToPool() override { log.push_back("returned " + std::to_string(id)); }

 private:
  std::vector<std::string>& log;
  int id;
};

class OtherRow : public BasePooled {
 public:
  void Dispose() override {}
};

// Holds pointers, so a copy of the factory still counts in the fixture. Rows get the ids 0, 1, 2
// in the order they are made.
struct RowFactory {
  std::vector<std::string>* log;
  int* made;
  std::unique_ptr<Row> operator()() const { return std::make_unique<Row>(*log, (*made)++); }
};

class PoolTest : public ::testing::Test {
 protected:
  // The body runs before log is destroyed, so rows disposed of here can still write to it.
  ~PoolTest() override { Pool::DisposeAllPools(); }
  std::vector<std::string> log;
  int made = 0;
};
}  // namespace

TEST_F(PoolTest, TakeOnAnEmptyPoolMakesOneItemAndMarksItTaken) {
  Pool pool(RowFactory{&log, &made});
  // The return hook runs before the first take hook, so it must cope with an item that was never
  // in use.
  IPooled* item = pool.Take();
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(item->Active());
  EXPECT_EQ(pool.FreeCount(), 0u);
  EXPECT_EQ(log, (std::vector<std::string>{"returned 0", "taken 0"})) << "a new item passes through the free state";
}

TEST_F(PoolTest, WarmUpFillsTheStackWithFreeItems) {
  Pool pool(RowFactory{&log, &made});
  pool.WarmUp(3);
  EXPECT_EQ(pool.FreeCount(), 3u);
  int taken = 0;
  pool.ForEachActiveItem([&](IPooled*) { ++taken; });
  EXPECT_EQ(taken, 0);
  auto* first = static_cast<Row*>(pool.Take());
  EXPECT_EQ(first->Id(), 2) << "last in, first out";
  EXPECT_EQ(made, 3) << "a warmed pool makes nothing on take";
}

TEST_F(PoolTest, ReturnAllWalksBackwardsLeavingTheFirstTakenOnTop) {
  Pool pool(RowFactory{&log, &made});
  std::vector<Row*> rows;
  for (int i = 0; i < 3; ++i) rows.push_back(static_cast<Row*>(pool.Take()));
  log.clear();
  // Walking from the last taken pushes 2, 1, 0, so later takes would repeat the first order 0, 1,
  // 2.
  pool.ReturnAll();
  EXPECT_EQ(log, (std::vector<std::string>{"returned 2", "returned 1", "returned 0"}));
  for (Row* row : rows) EXPECT_FALSE(row->Active());
  EXPECT_EQ(static_cast<Row*>(pool.Take())->Id(), 0) << "the first taken is returned last, so it is on top";
  EXPECT_EQ(made, 3);
}

TEST_F(PoolTest, ActiveItemsAreListedInTakeOrderAndCastChecked) {
  int made2 = 0;
  Pool pool([&]() -> std::unique_ptr<IPooled> {
    // The count is compared before the increment and used as an id after it: the first call makes
    // Row 1, the second an OtherRow, later ones a Row.
    if (made2++ == 1) return std::make_unique<OtherRow>();
    return std::make_unique<Row>(log, made2);
  });
  pool.Take();
  pool.Take();
  std::vector<int> ids;
  // Casting happens item by item during the walk, so row 1 is recorded before the second item
  // throws.
  EXPECT_THROW(
      {
        for (Row& row : pool.GetActiveItems<Row>()) ids.push_back(row.Id());
      },
      std::bad_cast);
  EXPECT_EQ(ids, (std::vector<int>{1}));
  EXPECT_EQ(pool.Take<OtherRow>(), nullptr) << "a typed take of another type gives nothing";
}

TEST_F(PoolTest, DisposeAllPoolsDisposesOnlyFreeItemsAndEmptiesTheRegistry) {
  auto pool = Pool::Create(RowFactory{&log, &made});
  Pool::Create(RowFactory{&log, &made});
  EXPECT_EQ(Pool::PoolsCount(), 2);
  EXPECT_EQ(Pool::GetPool(0), pool);
  EXPECT_THROW(Pool::GetPool(2), std::out_of_range);
  pool->WarmUp(2);
  // Takes row 1 from the top, which leaves row 0 as the one free item to dispose of.
  IPooled* kept = pool->Take();
  log.clear();
  Pool::DisposeAllPools();
  EXPECT_EQ(log, (std::vector<std::string>{"dispose 0"}));
  EXPECT_EQ(Pool::PoolsCount(), 0);
  EXPECT_TRUE(kept->Active()) << "a taken item stays with its user";
  // The local handle outlives the registry entry, so the item still has a pool to go back to.
  kept->ReturnToPool();
  EXPECT_EQ(pool->FreeCount(), 1u);
}

TEST_F(PoolTest, SimplePoolTellsOfEveryReturnIncludingAtCreation) {
  SimplePool<Row> pool(RowFactory{&log, &made});
  std::vector<int> returned;
  pool.OnItemReturnedToPool().Subscribe([&](Row* row) { returned.push_back(row->Id()); });
  // Making rows 0 and 1 already reports both, so the subscription has to come first. The take then
  // gives row 1, whose return is the third report.
  pool.WarmUp(2);
  Row* row = pool.Take();
  row->ReturnToPool();
  OtherRow stranger;
  pool.Return(&stranger);
  EXPECT_EQ(returned, (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(pool.FreeCount(), 2u);
  EXPECT_EQ(pool.Take<OtherRow>(), nullptr);
  EXPECT_EQ(pool.ActiveCount(), 1u) << "the mismatched item stays taken, so ReturnAll still finds it";
  pool.ReturnAll();
  EXPECT_EQ(pool.ActiveCount(), 0u);
}

TEST_F(PoolTest, FactoryThatMakesNothingIsAnError) {
  Pool pool([] { return std::unique_ptr<IPooled>(); });
  EXPECT_THROW(pool.Take(), std::runtime_error);
}

namespace {
class Effect : public engine::Behaviour {
  ENGINE_TYPE(Effect)
};

class BehaviourPoolTest : public testing_support::EngineFixture {
 protected:
  int made = 0;
  Effect* Make() {
    ++made;
    return engine::GameObject::Create("Effect")->AddComponent<Effect>();
  }
};
}  // namespace

TEST_F(BehaviourPoolTest, ObjectsAreOffWhenFreeOnWhenTakenAndStayOnWhenReturned) {
  BehaviourPool<Effect> pool([this] { return Make(); });
  pool.WarmUp(2);
  EXPECT_EQ(made, 2);
  Effect* effect = pool.Take();
  EXPECT_TRUE(effect->GetGameObject()->ActiveSelf());
  pool.Return(effect);
  EXPECT_TRUE(effect->GetGameObject()->ActiveSelf()) << "its user switches it off";
  effect->GetGameObject()->SetActive(false);
  EXPECT_EQ(pool.Take(), effect);
  EXPECT_TRUE(effect->GetGameObject()->ActiveSelf());

  Effect* second = pool.Take();
  // Unlike Return, Reset also switches the objects off.
  pool.Reset();
  EXPECT_FALSE(effect->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(second->GetGameObject()->ActiveSelf());
  EXPECT_EQ(pool.ActiveCount(), 0u);
  EXPECT_EQ(pool.FreeCount(), 2u);
  EXPECT_EQ(made, 2);
}

TEST_F(BehaviourPoolTest, ComponentDestroyedByTheEngineIsNeverHandedOut) {
  BehaviourPool<Effect> pool([this] { return Make(); });
  pool.WarmUp(1);
  Effect* doomed = pool.Take();
  pool.Return(doomed);
  engine::Object::Destroy(doomed->GetGameObject());
  Step();
  Effect* fresh = pool.Take();
  ASSERT_NE(fresh, nullptr);
  // The count rising from 1 to 2 proves a new component; the address would not, since memory can
  // be reused.
  EXPECT_EQ(made, 2);
  EXPECT_TRUE(fresh->GetGameObject()->ActiveSelf());
}
