/*
 * Keeps a table of dressed models, keyed by instance id, in step with the enabled models once a
 * frame. Each pass drops the entries whose figure is gone, then dresses a model without an entry,
 * or turns the figure and passes on a changed shirt material for one that has an entry. Dressing
 * hands the joints from RacerFigure::Build to the model's Rig and keeps the shirt renderers for
 * later changes.
 */
#include "app/common/RacerView.h"

#include <cmath>

#include "app/common/RacerCharacter.h"
#include "app/common/RacerFigure.h"
#include "engine/anim/Rig.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/diagnostics/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "race/racer/CharacterBase.h"

namespace leaprun_app {

namespace {

const char* const charactersPath = "Racers/Characters/All";
const char* const skinPath = "Racers/Materials/Head";

/// A model whose forward is steeper than this faces along a ladder rather than along the track.
constexpr float steepForward = 0.7f;

/// Stands the figure upright facing into the race plane (+z, where the held pieces are drawn) while its model faces
/// along a ladder; otherwise it turns with its model.
void KeepUpright(const engine::Transform& model, engine::GameObject& figure) {
  // The sign is dropped so that facing up and facing down both count; 0.7 is a slope of about 44
  // degrees. The inverse cancels the model's rotation, which leaves a figure directly under it
  // unrotated in the world.
  const bool steep = std::abs(model.Forward().y) > steepForward;
  figure.GetTransform()->SetLocalRotation(steep ? engine::Quaternion::Inverse(model.Rotation())
                                                : engine::Quaternion::identity);
}

/// Hides the stand-in shape named `name` under the model; returns its material.
std::shared_ptr<engine::Material> HideStandIn(CharacterBase& model, const char* name) {
  engine::Transform* part = model.GetTransform()->Find(name);
  auto* renderer = part ? part->GetComponent<engine::MeshRenderer>() : nullptr;
  if (!renderer) return nullptr;
  renderer->SetEnabled(false);
  return renderer->SharedMaterial();
}

}  // namespace

void RacerView::LateUpdate() {
  // Runs before the loop over the models, so a model whose figure was destroyed loses its entry
  // here and is dressed again in the same pass.
  for (auto it = dressed_.begin(); it != dressed_.end();) {
    if (!it->second.figure) {
      it = dressed_.erase(it);
    } else {
      ++it;
    }
  }
  for (CharacterBase* model : CharacterBase::EnabledModels()) {
    auto found = dressed_.find(model->GetInstanceID());
    if (found == dressed_.end()) {
      Dress(*model);
      continue;
    }
    Dressed& dressed = found->second;
    if (engine::GameObject* figure = dressed.figure.Get()) KeepUpright(*model->GetTransform(), *figure);
    // A model whose material becomes null keeps the last shirt.
    if (dressed.shirt == model->material || !model->material) continue;
    dressed.shirt = model->material;
    for (const auto& part : dressed.shirtParts) {
      if (engine::MeshRenderer* renderer = part.Get()) renderer->SetSharedMaterial(dressed.shirt);
    }
  }
}

engine::GameObject* RacerView::FigureOf(const CharacterBase& model) const {
  const auto found = dressed_.find(model.GetInstanceID());
  return found == dressed_.end() ? nullptr : found->second.figure.Get();
}

void RacerView::Dress(CharacterBase& model) {
  if (!characters_) {
    characters_ = engine::Resources::Load<RacerCharacters>(charactersPath);
    if (!characters_) {
      engine::Log::Error("racer view: the characters '{}' do not load; racers keep their stand-in shapes",
                         charactersPath);
      // An empty list takes the place of the missing one, so the load and its error are not
      // repeated on later calls.
      characters_ = std::make_shared<RacerCharacters>();
    }
  }
  // The entry exists before a character is found. On the early return below its figure stays null,
  // so the next LateUpdate erases it and tries again.
  Dressed& dressed = dressed_[model.GetInstanceID()];
  const RacerCharacter* character = characters_->FindByCharacterId(model.id);
  if (!character && !characters_->characters.empty()) character = characters_->characters.front().get();
  if (!character) return;

  HideStandIn(model, "Body");
  std::shared_ptr<engine::Material> skin = HideStandIn(model, "Head");
  if (!skin) skin = engine::Resources::Load<engine::Material>(skinPath);
  dressed.shirt = model.material ? model.material : std::make_shared<engine::Material>();
  RacerFigure::Parts parts = RacerFigure::Build(*character, *model.GetTransform(), dressed.shirt, std::move(skin));
  dressed.figure = parts.root;
  for (engine::MeshRenderer* renderer : parts.shirt) dressed.shirtParts.emplace_back(renderer);
  auto* rig = model.GetComponent<engine::Rig>();
  // A model dressed a second time already has a rig, which is reused for the new joints.
  if (!rig) rig = model.GetGameObject()->AddComponent<engine::Rig>();
  rig->SetJoints(parts.joints);
  rig->ApplyPose();
}

void DressRacers() { engine::GameObject::Create("Racer View")->AddComponent<RacerView>(); }

}  // namespace leaprun_app
