#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/canvas/WorldText.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

/// One selectable model of a racer, with the marks and effects shown over and around it.
class CharacterBase : public engine::Behaviour {
  ENGINE_TYPE(CharacterBase)

  /// The character id: the model's index in its racer's list.
  int id = 0;
  /// Running-dust effect.
  engine::ObjectRef<engine::GameObject> stepFx;
  engine::ObjectRef<engine::GameObject> slideFx;
  /// Shown over the leader.
  engine::ObjectRef<engine::GameObject> crown;
  /// Shown over the racer about to be eliminated.
  engine::ObjectRef<engine::GameObject> skull;
  engine::ObjectRef<engine::WorldText> rankField;
  /// The model's animator, taken from its own object when the component is created.
  engine::ObjectRef<engine::Animator> anim;
  /// The renderer that wears the racer's skin: the model's first mesh renderer, taken when the component is created.
  engine::ObjectRef<engine::MeshRenderer> render;
  /// The skin material the model is drawn with.
  std::shared_ptr<engine::Material> material;

  void Describe(engine::FieldVisitor& visitor) override;
  /// Takes the animator and the skin renderer and hides skull and crown.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  /// The enabled models of the current engine's scene, in the order their objects were made: what a scan for the
  /// models on active objects finds, without walking every object.
  static std::vector<CharacterBase*> EnabledModels();

  void SetSkullState(bool state) { SetObjectActive(skull, state); }
  void SetCrownState(bool state) { SetObjectActive(crown, state); }
  void SetStepState(bool state) { SetObjectActive(stepFx, state); }
  void SetSlideState(bool state) { SetObjectActive(slideFx, state); }
  /// Shows or hides the rank label.
  void SetRankState(bool state);
  /// Turns the crown, the skull and the rank label's parent so that their right axis is `direction`.
  void SetIconsDirection(const engine::Vector3& direction);
  /// Writes the rank's decimal text into the rank label.
  void UpdateRank(int rank);
  engine::Animator* GetAnim() const { return anim.Get(); }
  /// Hides the model.
  void SetDisableCharacter();
  /// Shows the model, its skin renderer drawing with `skin` (shared: a new texture on `skin` reskins the model).
  void SetActiveCharacter(std::shared_ptr<engine::Material> skin);

 private:
  /// The direction `SetIconsDirection` last turned the icons to, and the world rotation it gives (none when the
  /// direction is vertical or zero).
  engine::Vector3 iconsDirection_;
  std::optional<engine::Quaternion> iconsFacing_;

  static void SetObjectActive(const engine::ObjectRef<engine::GameObject>& object, bool active) {
    if (engine::GameObject* target = object.Get()) target->SetActive(active);
  }
};
