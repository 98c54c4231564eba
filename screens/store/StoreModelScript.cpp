/*
 * Keeps one of several character models on show and sends dance and idle requests to that model
 * alone. Models are handed the single material made in `Awake`, so that call has to come before a
 * texture or a character is set.
 */
#include "screens/store/StoreModelScript.h"

#include "engine/anim/Animator.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/render/Material.h"
#include "race/racer/CharacterBase.h"

namespace GameUI {

void StoreModelScript::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("material", material);
  visitor.Field("characters", characters);
}

void StoreModelScript::Awake() {
  // Without an assigned asset a blank material is made, so `SetCharacterTexture` can write to it
  // without a check.
  material = material ? std::make_shared<engine::Material>(*material) : std::make_shared<engine::Material>();
  if (!characters.empty()) activeCharacter = characters.front();
}

void StoreModelScript::SetActiveCharacter(int charId) {
  for (const auto& entry : characters) {
    CharacterBase* model = entry.Get();
    if (!model) continue;
    if (model->id == charId) {
      model->SetActiveCharacter(material);
      // Changes only on a match. An unknown id disables every model, while later dance and idle
      // calls still go to the model chosen last.
      activeCharacter = model;
    } else {
      model->SetDisableCharacter();
    }
  }
}

void StoreModelScript::SetCharacterTexture(std::shared_ptr<engine::Texture2D> texture) {
  material->mainTexture = std::move(texture);
}

void StoreModelScript::PlayAnimation(int id) {
  CharacterBase* model = activeCharacter.Get();
  engine::Animator* animator = model ? model->GetAnim() : nullptr;
  if (!animator) return;
  animator->SetFloat("DanceType", static_cast<float>(id));
  animator->Play("Dance Tree", 0, 0.0f);
}

void StoreModelScript::StopAnimation() {
  CharacterBase* model = activeCharacter.Get();
  if (engine::Animator* animator = model ? model->GetAnim() : nullptr) animator->Play("Idle", 0);
}

}  // namespace GameUI
