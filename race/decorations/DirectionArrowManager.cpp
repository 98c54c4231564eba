/*
 * Draws one colour set at random and passes each listed arrow the sprite for its direction, or
 * leaves the arrows as they are when there is no theme manager.
 */
#include "race/decorations/DirectionArrowManager.h"

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/random/Random.h"
#include "race/themes/ThemeManager.h"

void DirectionArrowManager::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("arrows", arrows);
}

void DirectionArrowManager::Start() {
  ThemeManager* theme = ThemeManager::instance();
  if (!theme) return;
  const std::vector<std::shared_ptr<engine::Sprite>>* sets[] = {&theme->greenArrows, &theme->blueArrows,
                                                                &theme->redArrows};
  // The upper bound is exclusive, so the draw gives 0, 1 or 2, the valid indices of `sets`.
  const std::vector<std::shared_ptr<engine::Sprite>>& colour = *sets[engine::Random::Range(0, 3)];
  for (const engine::ObjectRef<DirectionArrow>& ref : arrows) {
    DirectionArrow* arrow = ref.Get();
    if (!arrow) continue;
    // The enum value is the position in the set: cc90 is 2 and takes the third sprite, so each set
    // must be ordered by angle.
    const auto index = static_cast<std::size_t>(arrow->direction);
    // A colour set shorter than the eight directions leaves the arrow as it is.
    if (index < colour.size()) arrow->SetArrowSprite(colour[index]);
  }
}
