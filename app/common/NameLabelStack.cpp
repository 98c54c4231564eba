/*
 * Works in two passes per frame: the first gathers the active racers whose labels are visible, in
 * `players` order, and the second sets each label's height from the number of earlier ones near
 * it.
 */
#include "app/common/NameLabelStack.h"

#include <cmath>
#include <vector>

#include "engine/canvas/WorldText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "race/flow/GameManager.h"
#include "race/racer/Controller.h"

namespace leaprun_app {

void NameLabelStack::LateUpdate() {
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  struct Label {
    engine::Vector3 racer;
    engine::Transform* label;
    float height;
  };
  std::vector<Label> labels;
  for (const auto& entry : manager->players) {
    Controller* racer = entry.Get();
    engine::WorldText* name = racer && racer->PlayerIsActive() ? racer->nameField.Get() : nullptr;
    if (!name || !name->GetGameObject()->ActiveInHierarchy()) continue;
    engine::Transform* label = name->GetTransform();
    // `try_emplace` stores the height only at the first sight of a label; in later frames the
    // label may already be raised, and that height must not replace the authored one.
    const auto [known, added] =
        authoredHeight_.try_emplace(name->GetGameObject()->GetInstanceID(), label->LocalPosition().y);
    labels.push_back({racer->GetTransform()->Position(), label, known->second});
  }
  for (size_t i = 0; i < labels.size(); ++i) {
    // Only earlier racers count, so three at one spot get 0, 0.7 and 1.4 above their authored
    // heights.
    int below = 0;
    for (size_t j = 0; j < i; ++j) {
      if (std::fabs(labels[j].racer.x - labels[i].racer.x) < reach &&
          std::fabs(labels[j].racer.y - labels[i].racer.y) < reach) {
        ++below;
      }
    }
    engine::Vector3 local = labels[i].label->LocalPosition();
    local.y = labels[i].height + spacing * static_cast<float>(below);
    labels[i].label->SetLocalPosition(local);
  }
}

}  // namespace leaprun_app
