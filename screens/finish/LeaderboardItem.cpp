/*
 * Draws one leaderboard row. `SetItem` can be called again and again on the same row, because each
 * call sets the name, crown and colours afresh and leaves nothing of the racer shown before.
 */
#include "screens/finish/LeaderboardItem.h"

#include "engine/assets/FieldVisitor.h"

namespace GameUI {

void LeaderboardItem::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("rankText", rankText);
  visitor.Field("playerNameText", playerNameText);
  visitor.Field("crownImage", crownImage);
  visitor.Field("firstPlayerBgColor", firstPlayerBgColor);
  visitor.Field("defaultBgColor", defaultBgColor);
  visitor.Field("firstPlayerNameColor", firstPlayerNameColor);
  visitor.Field("defaultNameColor", defaultNameColor);
}

void LeaderboardItem::Awake() { _bgImage = GetComponent<engine::Image>(); }

void LeaderboardItem::SetItem(int rank, const std::string& username, bool isMyPlayer) {
  if (engine::Text* name = playerNameText.Get()) {
    name->SetText(username);
    // The default colour is written too, or a row that once showed the player would keep the
    // highlight.
    name->SetColor(isMyPlayer ? firstPlayerNameColor : defaultNameColor);
  }
  // Switched both ways, so a row filled with another rank loses its crown.
  if (engine::GameObject* crown = crownImage.Get()) crown->SetActive(rank == 1);
  if (!_bgImage) _bgImage = GetComponent<engine::Image>();  // a row filled before it ever ran
  if (engine::Image* background = _bgImage.Get())
    background->SetColor(isMyPlayer ? firstPlayerBgColor : defaultBgColor);
}

}  // namespace GameUI
