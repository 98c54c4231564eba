/*
 * Drives one slot on the search screen: its label, its racer and its set of models. Naming the
 * slot passes the name to the racer, then reads the racer's `activeCharacterId` to choose which
 * model to show. Unbound references are skipped.
 */
#include "screens/search/SearchingPlayer.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "race/racer/CharacterBase.h"
#include "race/racer/Controller.h"

namespace GameUI {

void SearchingPlayer::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("playerName", playerName);
  visitor.Field("playerMotor", playerMotor);
  visitor.Field("characters", characters);
}

void SearchingPlayer::ResetPlayer() {
  for (const auto& character : characters) {
    if (CharacterBase* model = character.Get()) model->GetGameObject()->SetActive(false);
  }
  if (engine::WorldText* text = playerName.Get()) text->SetText("");
}

// The label is written before the racer is looked up, so a slot without a racer still shows the
// name and its models stay as they were.
void SearchingPlayer::SetPlayer(const std::string& pName) {
  if (engine::WorldText* text = playerName.Get()) text->SetText(pName);
  Controller* racer = playerMotor.Get();
  if (!racer) return;
  racer->SetPlayer(pName);
  SetActiveCharacter(racer->activeCharacterId);
}

// Hides all bound models when none has this id.
void SearchingPlayer::SetActiveCharacter(int charId) {
  for (const auto& character : characters) {
    if (CharacterBase* model = character.Get()) model->GetGameObject()->SetActive(model->id == charId);
  }
}

}  // namespace GameUI
