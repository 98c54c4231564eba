/*
 * Binds a row to a board by putting its title into the label through LocalizedTexts; a null board
 * leaves the label as it was.
 */
#include "ui/leaderboards/LeaderboardButton.h"

#include "engine/assets/FieldVisitor.h"
#include "ui/messages/LocalizedTexts.h"

namespace Corvane::Utils::UI {
void LeaderboardButton::OnSetUp(Core::ILeaderboard* const& board) {
  if (board != nullptr) Windows::LocalizedTexts::Set(nameText.Get(), board->GetTitle());
}

void LeaderboardButton::Describe(engine::FieldVisitor& visitor) {
  ElementFor::Describe(visitor);
  visitor.Field("nameText", nameText);
}
}  // namespace Corvane::Utils::UI
