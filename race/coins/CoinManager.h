#pragma once

#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"
#include "race/coins/Coin.h"
#include "race/coins/CoinPath.h"

/// Lays the level's coins along its active coin paths when the countdown begins, recycles coin objects through a
/// pool, spins all coins in step and counts the coins collected in the current level. A coin object is always in
/// exactly one of `coinPool` (inactive) and `activeCoins` (active); the manager keeps every coin it made for the life
/// of the scene. The latest created manager is `instance()`.
class CoinManager : public engine::Behaviour {
  ENGINE_TYPE(CoinManager)

  static CoinManager* instance() { return instance_.Get(); }

  /// Spin speed of the coins, degrees per second about the vertical axis.
  static constexpr float spinSpeed = 120.0f;

  /// Coin templates; a coin of a type is made from the first template of that type.
  std::vector<engine::ObjectRef<Coin>> coinTemplates;
  std::vector<engine::ObjectRef<Coin>> coinPool;
  std::vector<engine::ObjectRef<Coin>> activeCoins;
  /// Collect effects, used in turn; at least one is expected.
  std::vector<engine::ObjectRef<engine::ParticleSystem>> coinCollectedParticles;
  /// Collect effects played so far; the next one is this value modulo the list size.
  int coinColelctedParticleIndex = 0;
  /// Coins collected since the current level's coins were laid.
  int collectedCoinCountInOneLevel = 0;
  /// The common spin angle in degrees.
  float rotateValue = 0.0f;
  /// The effect played last.
  engine::ObjectRef<engine::ParticleSystem> particleSystem;

  void Describe(engine::FieldVisitor& visitor) override;
  /// Becomes `instance()`; logs an error for an empty effect list.
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// Resets the count, pools every active coin and fills every active `CoinPath` in the scene.
  void CreateLevelCoins();
  /// Coins every `coinDisance` along the path from its start while the spline percent is below 1. A path with a
  /// non-positive spacing, without a spline or whose type has no template is refused (logged, no coins).
  void CreatePath(CoinPath& path);
  /// A coin of `type` from the pool (the first one), else a new one from the type's template; null when the type
  /// has no template.
  Coin* GetCoin(CoinType type);
  /// Collection of a placed coin: the collect effect, one gold, the coin back to the pool. A coin that is not placed
  /// (already pooled, or not the manager's) is left alone.
  void PoolCoin(Coin* coin);
  /// Counts a collected coin, adds one gold and plays the next collect effect at `position`.
  void PlayCoinCollectedParticle(const engine::Vector3& position);
  /// Every placed coin back to the pool.
  void PoolAllCoins();
  /// Pays the level's collected coins once more and doubles the count (the bonus finish panel's reward).
  void DoubleReward();

 private:
  Coin* TemplateOf(CoinType type) const;

  static inline engine::ObjectRef<CoinManager> instance_;
};
