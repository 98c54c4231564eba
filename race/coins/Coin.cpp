#include "race/coins/Coin.h"

#include "engine/core/GameObject.h"

void Coin::PoolCoin() {
  engine::GameObject* object = GetGameObject();
  if (object->ActiveSelf()) object->SetActive(false);
}
