#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class GameObject;
class Transform;

/// Opacity and input switches for a subtree. Enabled groups combine down the tree: alphas multiply, and an
/// `interactable` or `blocksRaycasts` that is false anywhere above switches that off for everything below, up to a
/// group that ignores its parents.
class CanvasGroup final : public Behaviour {
  ENGINE_TYPE(CanvasGroup)

  /// What the groups above an object (its own included) leave it.
  struct State {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };

  float Alpha() const { return alpha_; }
  /// Clamped to [0, 1].
  void SetAlpha(float alpha);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
  bool IgnoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

  /// The group on the object of `transform` (one per object), or null.
  static CanvasGroup* On(const Transform* transform);
  /// Combines the enabled groups on `object` and its ancestors.
  static State StateOf(const GameObject& object);
  /// Folds this group into the state inherited from above (used by walks that go down the tree).
  State Apply(const State& inherited) const;

  void Describe(FieldVisitor& visitor) override;
  void OnFieldsLoaded() override { SetAlpha(alpha_); }
  void Awake() override;
  void OnDestroy() override;

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
