/*
 * Shows, hides and skins one model of a racer and steers the marks above it. Enabling and
 * disabling a model keeps a shared registry current, from which EnabledModels builds its answer.
 * Awake must have found the renderer before SetActiveCharacter can dress the model. The references
 * to icons, label and renderer may be empty, and the calls then skip them.
 */
#include "race/racer/CharacterBase.h"

#include <optional>
#include <string>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/EnabledList.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/SameBits.h"
#include "race/racer/Facing.h"

namespace {

engine::EnabledList<CharacterBase>& Models() {
  // A function-local static is built on first use, so the first model to be enabled finds the list
  // ready.
  static engine::EnabledList<CharacterBase> models;
  return models;
}

/// Turns `transform`, when there is one, to the world rotation `rotation`.
void FaceRight(engine::Transform* transform, const engine::Quaternion& rotation) {
  if (transform) Facing::TurnTo(*transform, rotation);
}

}  // namespace

void CharacterBase::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("id", id);
  visitor.Field("stepFx", stepFx);
  visitor.Field("slideFx", slideFx);
  visitor.Field("crown", crown);
  visitor.Field("skull", skull);
  visitor.Field("rankField", rankField);
}

void CharacterBase::Awake() {
  anim = GetComponent<engine::Animator>();
  render = GetComponentInChildren<engine::MeshRenderer>(true);
  SetSkullState(false);
  SetCrownState(false);
}

void CharacterBase::OnEnable() { Models().Add(this); }
void CharacterBase::OnDisable() { Models().Remove(this); }

std::vector<CharacterBase*> CharacterBase::EnabledModels() {
  std::vector<CharacterBase*> models = Models().InCurrentEngine();
  // Filters a copy, so the registry keeps its entries and a caller may switch models on or off
  // while walking the result.
  std::erase_if(models, [](const CharacterBase* model) { return !model->GetGameObject()->IsSceneObject(); });
  return models;
}

void CharacterBase::SetRankState(bool state) {
  if (engine::WorldText* label = rankField.Get()) label->GetGameObject()->SetActive(state);
}

void CharacterBase::SetIconsDirection(const engine::Vector3& direction) {
  // The racer asks every frame, nearly always for the direction it asked for last.
  if (!iconsFacing_ || !engine::SameBits(direction, iconsDirection_)) {
    iconsDirection_ = direction;
    // For right (1, 0, 0) the cross product with up is (0, 0, 1), which gives no turn at all. A
    // vertical or zero direction gives a near-zero vector with no usable facing, and the icons
    // stay as they are.
    const engine::Vector3 forward = engine::Vector3::Cross(direction, engine::Vector3::up);
    iconsFacing_ = forward.SqrMagnitude() < 1e-12f
                       ? std::nullopt
                       : std::optional(engine::Quaternion::LookRotation(forward, engine::Vector3::up));
    if (!iconsFacing_) return;
  }
  // Applied even when the direction is unchanged, because a parent turned since the last call
  // would have carried the icons with it.
  if (engine::GameObject* object = crown.Get()) FaceRight(object->GetTransform(), *iconsFacing_);
  if (engine::GameObject* object = skull.Get()) FaceRight(object->GetTransform(), *iconsFacing_);
  if (engine::WorldText* label = rankField.Get()) FaceRight(label->GetTransform()->Parent(), *iconsFacing_);
}

void CharacterBase::UpdateRank(int rank) {
  if (engine::WorldText* label = rankField.Get()) label->SetText(std::to_string(rank));
}

void CharacterBase::SetDisableCharacter() { GetGameObject()->SetActive(false); }

void CharacterBase::SetActiveCharacter(std::shared_ptr<engine::Material> skin) {
  GetGameObject()->SetActive(true);
  material = std::move(skin);
  if (engine::MeshRenderer* renderer = render.Get()) renderer->SetSharedMaterial(material);
}
