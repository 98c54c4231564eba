#include "race/level/Level.h"

namespace {

void SetActiveIfPresent(const engine::ObjectRef<engine::GameObject>& object, bool active) {
  if (engine::GameObject* target = object.Get()) target->SetActive(active);
}

}  // namespace

engine::Vector3 Level::GetStartPosition() const {
  if (engine::GameObject* marker = startPosition.Get()) return marker->GetTransform()->Position();
  return GetTransform()->Position();
}

void Level::SetGoldType(LevelGoldType type) {
  switch (type) {
    case LevelGoldType::Bonus:
      SetActiveIfPresent(normalGoldPath, false);
      SetActiveIfPresent(bonusGoldPath, true);
      break;
    case LevelGoldType::Normal:
      SetActiveIfPresent(normalGoldPath, true);
      SetActiveIfPresent(bonusGoldPath, false);
      break;
    case LevelGoldType::None:
      SetActiveIfPresent(normalGoldPath, false);
      SetActiveIfPresent(bonusGoldPath, false);
      break;
  }
}
