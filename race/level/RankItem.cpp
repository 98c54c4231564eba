/*
 * Drives one ranking row through two latches, isEliminated and discardUpdate: once either is set,
 * SetPlayer ignores further racers until ResetItem clears both.
 */
#include "race/level/RankItem.h"

#include "race/flow/GameManager.h"
#include "race/racer/Controller.h"

namespace {

void Show(const engine::ObjectRef<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* target = object.Get()) target->SetActive(shown);
}

std::string RowText(int rank, const std::string& name) { return std::to_string(rank) + ". " + name; }

}  // namespace

void RankItem::ResetItem() {
  Show(lastPlayerImage, false);
  Show(eliminatedRed, false);
  Show(outlineGo, false);
  // Forgetting the racer lets SetPlayer fill the row again even for the one it showed before.
  lastPlayerID = -1;
  isEliminated = false;
  discardUpdate = false;
}

void RankItem::SetPlayer(int index, Controller& player, bool isLastPlayer) {
  // Skipping a racer already shown avoids rebuilding the text on every refresh.
  if (isEliminated || discardUpdate || lastPlayerID == player.playerID) return;
  lastPlayerID = player.playerID;
  if (engine::Text* text = playerName.Get()) text->SetText(RowText(index, player.playerName));
  Show(outlineGo, !player.isAIPlayer);
  GameManager* manager = GameManager::Instance();
  // In other modes the mark is left untouched, so it stays hidden as the reset left it.
  if (manager && manager->gameMode == GameMode::battleRoyale) Show(lastPlayerImage, isLastPlayer);
}

void RankItem::EliminatePlayer() {
  Show(eliminatedRed, true);
  Show(lastPlayerImage, false);
  isEliminated = true;
}

void RankItem::PlayerFinished(int rank, const std::string& name) {
  discardUpdate = true;
  if (engine::Text* text = playerName.Get()) text->SetText(RowText(rank, name));
}
