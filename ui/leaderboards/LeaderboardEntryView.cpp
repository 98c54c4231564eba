/*
 * Writes one entry into the row's text, avatar and icon widgets, each of them optional, so a
 * template may leave some out.
 */
#include "ui/leaderboards/LeaderboardEntryView.h"

#include <memory>
#include <string>

#include "engine/assets/FieldVisitor.h"

namespace Corvane::Utils::UI {
void LeaderboardEntryView::OnSetUp(Core::LeaderboardPlayerEntry* const& entry) {
  // A null entry leaves the widgets showing what they showed before; LeaderboardWindow hides its
  // separate player row in that case instead of binding null.
  if (entry == nullptr) return;
  if (displayName.Get() != nullptr) displayName->SetText(entry->DisplayName());
  if (position.Get() != nullptr) position->SetText(std::to_string(entry->Position()));
  if (score.Get() != nullptr) score->SetText(entry->Score().ToString());
  if (avatar.Get() != nullptr) avatar->SetUp(entry->Avatar());
  if (valueIcon.Get() != nullptr && entry->ValueIcon())
    valueIcon->SetSprite(std::const_pointer_cast<engine::Sprite>(entry->ValueIcon()));
}

void LeaderboardEntryView::Describe(engine::FieldVisitor& visitor) {
  ElementFor::Describe(visitor);
  visitor.Field("displayName", displayName);
  visitor.Field("position", position);
  visitor.Field("score", score);
  visitor.Field("avatar", avatar);
  visitor.Field("valueIcon", valueIcon);
}
}  // namespace Corvane::Utils::UI
