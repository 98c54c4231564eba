/*
 * Labels a tab with its board's title; the board must not be null.
 */
#include "ui/leaderboards/LeaderboardTab.h"

#include "ui/messages/LocalizedTexts.h"

namespace Corvane::Utils::UI {
std::string LeaderboardTab::Name() const { return Windows::LocalizedTexts::Get(board->GetTitle()); }
}  // namespace Corvane::Utils::UI
