/*
 * Checks how coins are laid along a level's paths, collected, pooled and paid out again. Each test
 * sets a gold type on the level, calls CreateLevelCoins, then compares the manager's active list
 * and pool, or the coins themselves, with numbers worked out from the test level. The gold type
 * has to be set first, because CreateLevelCoins lays coins for the group shown at that moment.
 * Collected gold lands in the GameManager, which starts at 100, so an expected total is 100 plus
 * what was paid.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RaceFixture.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "packages/spline/Spline.h"
#include "packages/spline/SplineTypes.h"
#include "race/coins/CoinManager.h"
#include "race/flow/GameManager.h"
#include "race/level/Level.h"

namespace race_tests {
namespace {

using engine::Vector3;

class CoinTest : public RaceFixture {
 protected:
  CoinTest() {
    packages::spline::RegisterSplineTypes(engine::TypeRegistry::Current());
    race = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    race->SetGoldCount(100);
    manager = Spawn("Coins/CoinManager")->GetComponent<CoinManager>();
    level = Spawn("Levels/Test/CoinLevel")->GetComponent<Level>();
  }
  // Copies the pointers, so a test can still reach a coin after PoolCoin has taken it out of
  // activeCoins.
  std::vector<Coin*> Placed() const {
    std::vector<Coin*> coins;
    for (const auto& entry : manager->activeCoins) coins.push_back(entry.Get());
    return coins;
  }
  // The true argument counts inactive coins too, so pooled ones are included and a rise means new
  // coins were created.
  static int CoinObjects() { return static_cast<int>(engine::Engine::Current().FindObjectsOfType<Coin>(true).size()); }

  GameManager* race = nullptr;
  CoinManager* manager = nullptr;
  Level* level = nullptr;
};

TEST_F(CoinTest, CoinsAreLaidAlongTheShownGroupsPaths) {
  ASSERT_EQ(CoinManager::instance(), manager);
  level->SetGoldType(LevelGoldType::Normal);
  manager->CreateLevelCoins();
  const std::vector<Coin*> coins = Placed();
  ASSERT_EQ(coins.size(), 6u) << "5 every 2 m on the 10 m path, 1 on the path shorter than its spacing";
  // The 10 m path gives 10 / 2 = 5 coins at 0 to 8 and none at its far end; the other path's
  // single coin is at x = 20.
  const float xs[] = {0, 2, 4, 6, 8, 20};
  for (size_t i = 0; i < coins.size(); ++i) {
    const Vector3 p = coins[i]->GetTransform()->Position();
    EXPECT_NEAR(p.x, xs[i], 1e-3f) << "coin " << i;
    EXPECT_NEAR(p.y, 1.2f, 1e-4f);
    EXPECT_TRUE(coins[i]->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(coins[i]->type, i < 5 ? CoinType::type1 : CoinType::type2);
  }
  EXPECT_TRUE(manager->coinPool.empty());

  level->SetGoldType(LevelGoldType::None);
  // Laying coins again clears the previous layout: the six active coins go to the pool, switched
  // off.
  manager->CreateLevelCoins();
  EXPECT_TRUE(manager->activeCoins.empty()) << "no group shown, no coins";
  EXPECT_EQ(manager->coinPool.size(), 6u);
  for (const auto& entry : manager->coinPool) EXPECT_FALSE(entry->GetGameObject()->ActiveSelf());
}

TEST_F(CoinTest, CollectingPaysGoldOncePerCoinAndUsesTheEffectsInTurn) {
  level->SetGoldType(LevelGoldType::Normal);
  manager->CreateLevelCoins();
  int raised = 0;
  // The lambda holds raised by reference; being declared after it, the subscription is destroyed
  // first.
  auto subscription = GameManager::GoldCountChanged.SubscribeScoped([&](int) { ++raised; });
  // Taken once, before collecting, since activeCoins shrinks with each pooled coin and its indexes
  // shift.
  const std::vector<Coin*> coins = Placed();

  coins[0]->PoolCoin();
  EXPECT_EQ(race->GoldCount(), 101);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(manager->collectedCoinCountInOneLevel, 1);
  EXPECT_FALSE(coins[0]->GetGameObject()->ActiveSelf());
  EXPECT_EQ(manager->coinPool.size(), 1u);
  EXPECT_EQ(manager->activeCoins.size(), 5u);

  coins[0]->PoolCoin();  // a second contact in the same step
  EXPECT_EQ(race->GoldCount(), 101) << "a pooled coin pays nothing";
  EXPECT_EQ(manager->coinPool.size(), 1u) << "and is pooled once";

  // Second to fourth coins collected: 101 + 3 = 104. The fourth wraps back to effect 0, and
  // coins[3] lies at x = 6.
  for (int i = 1; i <= 3; ++i) coins[static_cast<size_t>(i)]->PoolCoin();
  EXPECT_EQ(race->GoldCount(), 104);
  EXPECT_EQ(manager->particleSystem.Get(), manager->coinCollectedParticles[0].Get()) << "the fourth reuses the first";
  EXPECT_TRUE(manager->particleSystem->IsPlaying());
  EXPECT_TRUE(manager->particleSystem->GetGameObject()->ActiveSelf());
  EXPECT_NEAR(manager->particleSystem->GetTransform()->Position().x, 6.0f, 1e-3f) << "at the coin";
}

TEST_F(CoinTest, ThePoolIsReusedAcrossRacesAndGrowsToTheLargestNeed) {
  level->SetGoldType(LevelGoldType::Normal);
  manager->CreateLevelCoins();
  Placed()[0]->PoolCoin();
  EXPECT_EQ(CoinObjects(), 6);

  level->SetGoldType(LevelGoldType::Bonus);
  // The pooled coins are of other types, so the 6 / 1.5 = 4 red ones are created: 6 + 4 = 10
  // objects.
  manager->CreateLevelCoins();
  EXPECT_EQ(manager->collectedCoinCountInOneLevel, 0) << "a new level counts from 0";
  EXPECT_EQ(manager->activeCoins.size(), 4u) << "red coins every 1.5 m on 6 m";
  EXPECT_EQ(CoinObjects(), 10) << "no red coin in the pool yet";

  level->SetGoldType(LevelGoldType::Normal);
  // All ten exist now; six of matching type come back out and the four red ones stay pooled.
  manager->CreateLevelCoins();
  EXPECT_EQ(manager->activeCoins.size(), 6u);
  EXPECT_EQ(CoinObjects(), 10) << "taken from the pool";
  EXPECT_EQ(manager->coinPool.size(), 4u);
}

TEST_F(CoinTest, DoubleRewardPaysTheLevelsCoinsAgain) {
  level->SetGoldType(LevelGoldType::Normal);
  manager->CreateLevelCoins();
  manager->DoubleReward();
  EXPECT_EQ(race->GoldCount(), 100) << "nothing collected, nothing paid";
  EXPECT_EQ(manager->collectedCoinCountInOneLevel, 0);

  // Placed() is read anew on each pass, so index 0 is a coin that is still active; a kept pointer
  // would pay once.
  for (int i = 0; i < 3; ++i) Placed()[0]->PoolCoin();
  EXPECT_EQ(race->GoldCount(), 103);
  // Pays the collected count and adds the payment to that count: 3 gives 103 + 3 = 106 and a count
  // of 6, so the next call pays 6 and reaches 112.
  manager->DoubleReward();
  EXPECT_EQ(race->GoldCount(), 106);
  EXPECT_EQ(manager->collectedCoinCountInOneLevel, 6);
  manager->DoubleReward();
  EXPECT_EQ(race->GoldCount(), 112);
}

TEST_F(CoinTest, CoinsSpinInStep) {
  level->SetGoldType(LevelGoldType::Normal);
  manager->CreateLevelCoins();
  // 30 steps of 1/60 s are half a second: 120 * 0.5 = 60 degrees.
  Step(30);
  for (Coin* coin : Placed()) {
    ASSERT_NE(coin->goldTransform.Get(), coin->GetTransform()) << "the first child spins";
    EXPECT_NEAR(coin->goldTransform->LocalEulerAngles().y, 60.0f, 0.01f) << "120 degrees per second";
  }
}

TEST_F(CoinTest, PathsWithoutSpacingOrTemplateAreRefused) {
  level->SetGoldType(LevelGoldType::Normal);
  // The two paths fail for different reasons: this one loses its spacing, the other its template,
  // so no coin is laid at all.
  CoinPath* longPath = level->normalGoldPath->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<CoinPath>();
  longPath->coinDisance = 0.0f;
  manager->coinTemplates.resize(1);  // only gold coins have a template now
  manager->CreateLevelCoins();
  EXPECT_TRUE(manager->activeCoins.empty());
  EXPECT_TRUE(Logs().Contains(engine::LogLevel::Error, "spacing 0"));
  EXPECT_TRUE(Logs().Contains(engine::LogLevel::Error, "without a template"));
  // A type without a template yields null, so callers have to check the result.
  EXPECT_EQ(manager->GetCoin(CoinType::type3), nullptr);
}

}  // namespace
}  // namespace race_tests
