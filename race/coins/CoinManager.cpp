/*
 * Lays coins along the level's paths, spins them and recycles them when they are collected or a
 * new level is laid. `GetCoin` puts a coin into `activeCoins`; `PoolCoin` and `PoolAllCoins`
 * deactivate it and move it to `coinPool`. Being listed in `activeCoins` is what makes a coin
 * collectable, so the two lists must not share a coin. Gold goes to the race flow at each pickup,
 * while `collectedCoinCountInOneLevel` keeps the tally that `DoubleReward` pays again.
 */
#include "race/coins/CoinManager.h"

#include <algorithm>

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/diagnostics/Log.h"
#include "race/flow/GameManager.h"

using engine::Log;

void CoinManager::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("coinTemplates", coinTemplates);
  visitor.Field("coinCollectedParticles", coinCollectedParticles);
}

void CoinManager::Awake() {
  instance_ = this;
  if (coinCollectedParticles.empty()) Log::Error("CoinManager has no collect effect; coins are collected without one");
}

void CoinManager::OnDestroy() {
  // A newer manager may have taken the slot already, and its registration must survive this one's
  // end.
  if (instance_.Get() == this) instance_.Reset();
}

void CoinManager::Update() {
  // One shared angle keeps all coins turning in step, whenever they were laid.
  rotateValue += engine::Time::DeltaTime() * spinSpeed;
  for (const auto& entry : activeCoins) {
    Coin* coin = entry.Get();
    if (!coin) continue;
    if (engine::Transform* visual = coin->goldTransform.Get()) {
      visual->SetLocalEulerAngles(engine::Vector3(0.0f, rotateValue, 0.0f));
    }
  }
}

void CoinManager::CreateLevelCoins() {
  collectedCoinCountInOneLevel = 0;
  // Pooling comes before laying so that the previous level's coins can be reused for the new
  // paths.
  PoolAllCoins();
  for (CoinPath* path : engine::Engine::Current().FindObjectsOfType<CoinPath>()) {
    if (path->IsActiveAndEnabled()) CreatePath(*path);
  }
}

void CoinManager::CreatePath(CoinPath& path) {
  packages::spline::Spline* spline = path.GetComputer();
  const std::string& name = path.GetGameObject()->Name();
  if (!spline) {
    Log::Error("coin path {} has no spline; no coins laid", name);
    return;
  }
  // Written as a negation so that NaN is refused along with zero and negative spacing.
  if (!(path.coinDisance > 0.0f)) {
    Log::Error("coin path {} has spacing {}; it must be positive, no coins laid", name, path.coinDisance);
    return;
  }
  if (!TemplateOf(path.coinType)) {
    Log::Error("coin path {} uses coin type {} without a template; no coins laid", name,
               static_cast<int>(path.coinType));
    return;
  }
  // `percent` is the position along the spline from 0 to 1. The first coin lies at the start and
  // none at the very end: 10 m with 5 m spacing gets coins at 0 and 5 m.
  double percent = 0.0;
  while (percent < 1.0) {
    Coin* coin = GetCoin(path.coinType);
    if (!coin) return;
    coin->GetTransform()->SetPosition(spline->EvaluatePosition(percent));
    const double next = spline->Travel(percent, path.coinDisance, packages::spline::SplineDirection::Forward);
    if (next <= percent) break;  // a spline of no length
    percent = next;
  }
}

Coin* CoinManager::TemplateOf(CoinType type) const {
  for (const auto& entry : coinTemplates) {
    if (Coin* coin = entry.Get(); coin && coin->type == type) return coin;
  }
  return nullptr;
}

// Prefers a pooled coin of the type and clones the template only when there is none. Either way
// the coin comes back active and listed in `activeCoins`, but the caller still has to position it.
Coin* CoinManager::GetCoin(CoinType type) {
  for (auto it = coinPool.begin(); it != coinPool.end(); ++it) {
    Coin* coin = it->Get();
    if (!coin || coin->type != type) continue;
    // Erasing invalidates the iterator, which is fine only because the loop is left right after.
    coinPool.erase(it);
    coin->GetGameObject()->SetActive(true);
    activeCoins.emplace_back(coin);
    return coin;
  }
  Coin* source = TemplateOf(type);
  if (!source) {
    Log::Error("no coin template of type {}", static_cast<int>(type));
    return nullptr;
  }
  Coin* coin = engine::Instantiate(source);
  if (!coin->GetGameObject()->ActiveSelf()) coin->GetGameObject()->SetActive(true);
  activeCoins.emplace_back(coin);
  return coin;
}

void CoinManager::PoolCoin(Coin* coin) {
  if (!coin) return;
  const auto placed = std::find_if(activeCoins.begin(), activeCoins.end(),
                                   [coin](const engine::ObjectRef<Coin>& entry) { return entry.Get() == coin; });
  // A coin no longer listed was already taken, so a second contact pays no gold and cannot pool it
  // twice.
  if (placed == activeCoins.end()) return;
  engine::Transform* visual = coin->goldTransform.Get();
  PlayCoinCollectedParticle((visual ? visual : coin->GetTransform())->Position());
  activeCoins.erase(placed);
  coin->GetGameObject()->SetActive(false);
  coinPool.emplace_back(coin);
}

// Besides playing the effect, this counts the coin and pays its one gold, both of which happen
// even when there are no effects.
void CoinManager::PlayCoinCollectedParticle(const engine::Vector3& position) {
  ++collectedCoinCountInOneLevel;
  if (GameManager* race = GameManager::Instance()) race->SetGoldCount(race->GoldCount() + 1);
  if (!coinCollectedParticles.empty()) {
    const int count = static_cast<int>(coinCollectedParticles.size());
    engine::ParticleSystem* effect =
        coinCollectedParticles[static_cast<size_t>(coinColelctedParticleIndex % count)].Get();
    if (effect) {
      effect->GetGameObject()->SetActive(true);
      effect->GetTransform()->SetPosition(position);
      effect->Play();
    }
    particleSystem = effect;
  }
  ++coinColelctedParticleIndex;
}

// Clears the track without gold, effects or any change to the tally.
void CoinManager::PoolAllCoins() {
  for (const auto& entry : activeCoins) {
    Coin* coin = entry.Get();
    if (!coin) continue;
    coin->GetGameObject()->SetActive(false);
    coinPool.emplace_back(coin);
  }
  activeCoins.clear();
}

// The collected gold was already paid coin by coin, so adding the tally once doubles it: 12 coins
// that took the gold from 100 to 112 now bring it to 124, and the tally becomes 24.
void CoinManager::DoubleReward() {
  if (GameManager* race = GameManager::Instance()) race->SetGoldCount(race->GoldCount() + collectedCoinCountInOneLevel);
  collectedCoinCountInOneLevel *= 2;
}
