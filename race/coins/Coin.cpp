/*
 * Passes a touched coin to the scene's manager, which alone decides whether it still counts.
 */
#include "race/coins/Coin.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "race/coins/CoinManager.h"

void Coin::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("type", type);
}

void Coin::Awake() {
  engine::Transform* transform = GetTransform();
  // The manager spins this transform, so with a child the coin's root keeps its rotation.
  goldTransform = transform->ChildCount() > 0 ? transform->GetChild(0) : transform;
}

void Coin::PoolCoin() {
  if (CoinManager* manager = CoinManager::instance()) {
    manager->PoolCoin(this);
    return;
  }
  engine::GameObject* object = GetGameObject();
  if (object->ActiveSelf()) object->SetActive(false);
}
