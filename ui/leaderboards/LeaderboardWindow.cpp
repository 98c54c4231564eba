/*
 * Turns a list of boards into tabs and keeps the row list, the player's row and the loading panel
 * matched to the selected tab. OnStartShowing builds the tabs and leaves the first display to the
 * toolbar, whose change handler leads to DisplayLeaderboard; that shows the entries the board
 * holds or calls FetchEntries. The global and friends-only buttons go through
 * SetLeaderboardTypeAsFriendsOnly to UpdateLeaderboards, which fetches for all tabs. Replies
 * arrive later and are checked against generation, so code that changes the selection must raise
 * it before fetching, or a late reply would pass for a current one.
 */
#include "ui/leaderboards/LeaderboardWindow.h"

#include "core/app/App.h"
#include "core/interfaces/IFacebookCloudAuthentication.h"
#include "engine/assets/FieldVisitor.h"

namespace Corvane::Utils::UI {
namespace {
Core::IFacebookCloudAuthentication* SocialModule() {
  Core::IApp* app = Core::App<>::Core();
  return app != nullptr ? app->GetModule<Core::IFacebookCloudAuthentication>() : nullptr;
}
}  // namespace

void LeaderboardWindow::OnStartShowing(const std::vector<Core::ILeaderboard*>& boards) {
  // Unsubscribing walks the tabs, so it has to come before they are cleared; otherwise the old
  // boards would keep this window's handlers.
  UnsubscribeBoards();
  leaderboards.clear();
  for (Core::ILeaderboard* board : boards) {
    if (board == nullptr) continue;
    leaderboards.push_back(std::make_unique<LeaderboardTab>(board));
    // The window does not own the boards, so the handler holds an ObjectRef and checks it instead
    // of relying on a raw pointer.
    engine::ObjectRef<LeaderboardWindow> self(this);
    board->OnPlayerEntryUpdated().Subscribe(this, [self] {
      if (self.Get() != nullptr) self->Leaderboard_OnPlayerEntryUpdated();
    });
  }
  if (toolbar.Get() != nullptr) {
    std::vector<const ITab*> tabs;
    for (const auto& tab : leaderboards) tabs.push_back(tab.get());
    // Off while the tabs are laid out, so that one show displays the first board once.
    toolbar->SelectedTab().OnValueChanged().Unsubscribe(this);
    toolbar->SetUp(tabs, 0);
    toolbar->SelectedTab().OnValueChanged().Subscribe(this,
                                                      [this](const int& index) { SelectedTab_OnValueChanged(index); });
  }
  if (leaderboards.empty()) {
    // Nothing to show: an empty list without the player's row.
    ++generation;
    if (elements.Get() != nullptr) elements->Clear();
    ShowPlayerEntry(nullptr);
    // A fetch still running is dropped because of the raised generation and will not hide the
    // panel itself.
    SetLoadingShown(false);
  } else if (toolbar.Get() != nullptr) {
    toolbar->SetSelected(0);
  } else {
    DisplayLeaderboard(leaderboards.front()->Leaderboard());
  }
  if (globalLeaderboardsButton.Get() != nullptr) {
    // The window can be shown repeatedly, so earlier listeners are removed first; otherwise one
    // tap would run the switch once per show.
    globalLeaderboardsButton->OnClick().RemoveAllListeners();
    globalLeaderboardsButton->OnClick().AddListener(this, [this] { SetLeaderboardTypeAsFriendsOnly(false); });
  }
  if (friendsOnlyLeaderboardButton.Get() != nullptr) {
    friendsOnlyLeaderboardButton->OnClick().RemoveAllListeners();
    friendsOnlyLeaderboardButton->OnClick().AddListener(this, [this] { SetLeaderboardTypeAsFriendsOnly(true); });
    friendsOnlyLeaderboardButton->SetInteractable(SocialModule() != nullptr);
  }
}

void LeaderboardWindow::OnStartHiding() {
  WindowWithArgs::OnStartHiding();
  UnsubscribeBoards();
}

void LeaderboardWindow::UnsubscribeBoards() {
  for (const auto& tab : leaderboards) tab->Leaderboard()->OnPlayerEntryUpdated().Unsubscribe(this);
}

void LeaderboardWindow::Update() {
  if (elements.Get() != nullptr) elements->UpdateElements();
}

void LeaderboardWindow::SelectedTab_OnValueChanged(int /*index*/) { DisplayLeaderboard(GetSelectedLeaderboard()); }

Core::ILeaderboard* LeaderboardWindow::GetSelectedLeaderboard() const {
  if (toolbar.Get() == nullptr) return leaderboards.empty() ? nullptr : leaderboards.front()->Leaderboard();
  const int index = toolbar->SelectedTab().Value();
  if (index < 0 || static_cast<std::size_t>(index) >= leaderboards.size()) return nullptr;
  return leaderboards[static_cast<std::size_t>(index)]->Leaderboard();
}

void LeaderboardWindow::DisplayLeaderboard(Core::ILeaderboard* board) {
  ++generation;
  if (elements.Get() != nullptr) elements->Clear();
  if (board == nullptr) {
    ShowPlayerEntry(nullptr);
    return;
  }
  if (Core::LeaderboardPlayerEntry* entry = board->GetPlayerEntry()) {
    ShowPlayerEntry(entry);
  } else {
    ShowPlayerEntry(nullptr);
    engine::ObjectRef<LeaderboardWindow> self(this);
    const std::uint64_t asked = generation;
    board->FetchPlayerEntry()->Done([self, board, asked](Core::LeaderboardPlayerEntry* const& fetched) {
      // Selecting board A, then B, then A again leaves the board equal but the generation two
      // higher, so the reply to the first A is dropped.
      if (self.Get() == nullptr || self->generation != asked || self->GetSelectedLeaderboard() != board) return;
      self->ShowPlayerEntry(fetched);
    });
  }
  // Held entries are reused only when there are some and the board reports them in sync; a board
  // without entries is fetched each time it is displayed.
  if (board->GetPlayers().empty() || !board->EntriesInSync()) {
    FetchEntries(board, isCurrentlyFriendsOnly);
  } else {
    SetLoadingShown(false);
    ShowEntries(board->GetPlayers());
  }
}

void LeaderboardWindow::FetchEntries(Core::ILeaderboard* board, bool friendsOnly) {
  if (board == nullptr) return;
  // UpdateLeaderboards also calls this for boards behind other tabs; those must not clear the list
  // or raise the loading panel.
  const bool shown = board == GetSelectedLeaderboard();
  if (shown) {
    if (elements.Get() != nullptr) elements->Clear();
    SetLoadingShown(true);
  }
  engine::ObjectRef<LeaderboardWindow> self(this);
  const std::uint64_t asked = generation;
  board->FetchEntries(friendsOnly)
      ->Done([self, board, friendsOnly, asked](const std::vector<Core::LeaderboardPlayerEntry*>& entries) {
        // The flag is compared besides the generation because the switch to friends-only changes
        // it before linking ends and UpdateLeaderboards raises the generation.
        if (self.Get() == nullptr || self->generation != asked || self->GetSelectedLeaderboard() != board ||
            self->isCurrentlyFriendsOnly != friendsOnly)
          return;
        self->SetLoadingShown(false);
        self->ShowEntries(entries);
      });
}

void LeaderboardWindow::ShowEntries(const std::vector<Core::LeaderboardPlayerEntry*>& entries) {
  if (elements.Get() == nullptr) return;
  elements->SetUp<LeaderboardEntryView, Core::LeaderboardPlayerEntry*>(entries);
  // The lay-out starts from the first value whatever the scroll offset, so the rows are moved to
  // the current offset at once rather than at the next Update.
  elements->UpdateElements();
}

void LeaderboardWindow::ShowPlayerEntry(Core::LeaderboardPlayerEntry* entry) {
  if (playerEntry.Get() == nullptr) return;
  playerEntry->GetGameObject()->SetActive(entry != nullptr);
  if (entry != nullptr) playerEntry->SetUp(entry);
}

void LeaderboardWindow::SetLoadingShown(bool shown) {
  if (loadingPanel.Get() != nullptr) loadingPanel->SetActive(shown);
}

void LeaderboardWindow::Leaderboard_OnPlayerEntryUpdated() {
  Core::ILeaderboard* board = GetSelectedLeaderboard();
  ShowPlayerEntry(board != nullptr ? board->GetPlayerEntry() : nullptr);
}

void LeaderboardWindow::SetLeaderboardTypeAsFriendsOnly(bool friendsOnly) {
  if (friendsOnly) {
    Core::IFacebookCloudAuthentication* social = SocialModule();
    if (social == nullptr) return;
    isCurrentlyFriendsOnly = true;
    // UpdateLeaderboards waits for the link and then reads the flag anew, so a switch back to
    // global in the meantime leads to a global fetch.
    if (!social->IsLinked()) {
      engine::ObjectRef<LeaderboardWindow> self(this);
      social->LinkAccount()->Done([self](const std::shared_ptr<Core::FacebookProfile>&) {
        if (self.Get() != nullptr) self->UpdateLeaderboards();
      });
      return;
    }
  } else {
    isCurrentlyFriendsOnly = false;
  }
  UpdateLeaderboards();
}

void LeaderboardWindow::UpdateLeaderboards() {
  ++generation;
  if (globalLeaderboardsButton.Get() != nullptr)
    globalLeaderboardsButton->GetGameObject()->SetActive(isCurrentlyFriendsOnly);
  if (friendsOnlyLeaderboardButton.Get() != nullptr)
    friendsOnlyLeaderboardButton->GetGameObject()->SetActive(!isCurrentlyFriendsOnly);
  for (const auto& tab : leaderboards) FetchEntries(tab->Leaderboard(), isCurrentlyFriendsOnly);
}

// Only the widget references are described; the tabs, the friends-only flag and the generation are
// state built up at run time.
void LeaderboardWindow::Describe(engine::FieldVisitor& visitor) {
  WindowWithArgs::Describe(visitor);
  visitor.Field("elements", elements);
  visitor.Field("playerEntry", playerEntry);
  visitor.Field("toolbar", toolbar);
  visitor.Field("loadingPanel", loadingPanel);
  visitor.Field("globalLeaderboardsButton", globalLeaderboardsButton);
  visitor.Field("friendsOnlyLeaderboardButton", friendsOnlyLeaderboardButton);
}
}  // namespace Corvane::Utils::UI
