/*
 * Plays a timed matchmaking show over a row of racer slots and calls back when it ends.
 * StartForSearching binds, activates, lays out and resets the slots, names the player's slot and
 * starts TimedSequence, which fills the other slots one by one while the bar grows. Awake must
 * have run first, since it seeds the generator, loads the names and measures the full bar.
 * searchCount_ ties the bar animations to their search, so those of a replaced one stop writing.
 */
#include "screens/search/SearchUi.h"

#include <algorithm>
#include <sstream>

#include "engine/assets/AssetJson.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/random/Random.h"
#include "race/flow/GameManager.h"
#include "race/scheduling/BasicCoroutineHandler.h"
#include "screens/menu/MainMenuUi.h"
#include "screens/panels/PanelTexts.h"
#include "screens/panels/UiManagerNew.h"

namespace GameUI {

namespace {
/// Draws of one opponent name before a used one is taken anyway.
constexpr int nameDraws = 10;

// Accepts both line endings and drops blank lines, so a text of "Ann", an empty line and "Bob"
// yields two names and GetRandomName never draws an empty one.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}
}  // namespace

void SearchUi::Describe(engine::FieldVisitor& visitor) {
  UiPanelBase::Describe(visitor);
  visitor.Field("tipText", tipText);
  visitor.Field("loadingBar", loadingBar);
  visitor.Field("titleImage", titleImage);
  visitor.Field("titleText", titleText);
  visitor.Field("titleTextUnderlay", titleTextUnderlay);
  visitor.Field("spaceBetweenCharacters", spaceBetweenCharacters);
  visitor.Field("battleRoyaleTitle", battleRoyaleTitle);
  visitor.Field("classicModeTitle", classicModeTitle);
  visitor.Field("players", players);
  visitor.Field("loadSign", loadSign);
  visitor.Field("opponentNames", opponentNames);
}

void SearchUi::Awake() {
  // A copy of the game's generator: the same seed gives the same matchmaking, and the race's own draws are untouched.
  engine::RandomService game = engine::Random::Current();
  // Only the copy advances here. The XOR with a nonzero constant makes this seed differ from the
  // number the game itself would draw next.
  random_.Seed(game.NextUInt32() ^ 0x5ea2c4u);
  if (opponentNames) names = Lines(opponentNames->Text());
  // The width must be measured before the next line sets it to zero, because every later bar width
  // is a fraction of it.
  _loadingBarFullLength = BarWidth();
  SetBarWidth(0.0f);
}

void SearchUi::Start() {
  _tipsForBattleRoyalMode = {PanelText("lastManTip1"), PanelText("genericTip1"), PanelText("genericTip2")};
  _tipsForFixedLapMode = {ReplaceStars(PanelText("classicModeTip1"), "3"), PanelText("genericTip1"),
                          PanelText("genericTip2")};
  SetBarWidth(0.0f);
}

void SearchUi::Show(bool value) {
  UiPanelBase::Show(value);
  if (!value) return;
  GameManager* manager = GameManager::Instance();
  // Without a manager the panel falls back to the last-man-standing title and tips.
  const bool fixedLap = manager && manager->gameMode == GameMode::fixedLap;
  const std::string title = PanelText(fixedLap ? "classicMode" : "lastManStanding");
  const std::vector<std::string>& tips = fixedLap ? _tipsForFixedLapMode : _tipsForBattleRoyalMode;
  if (engine::Text* text = titleText.Get()) text->SetText(title);
  if (engine::Text* text = titleTextUnderlay.Get()) text->SetText(title);
  if (engine::Image* image = titleImage.Get()) image->SetSprite(fixedLap ? classicModeTitle : battleRoyaleTitle);
  // The tip lists are filled in Start, so a Show that comes earlier finds them empty and leaves
  // the tip text as it is.
  if (engine::Text* text = tipText.Get(); text && !tips.empty()) text->SetText(tips[random_.Index(tips.size())]);

  const bool english = PanelLanguageIsEnglish();
  if (engine::Image* image = titleImage.Get()) image->GetGameObject()->SetActive(english);
  if (engine::Text* text = titleText.Get()) text->GetGameObject()->SetActive(!english);
  if (engine::Text* text = titleTextUnderlay.Get()) text->GetGameObject()->SetActive(!english);
  if (engine::GameObject* sign = loadSign.Get()) sign->SetActive(true);
}

void SearchUi::StartForSearching(std::function<void()> callback) {
  GameManager* manager = GameManager::Instance();
  const int count = manager ? manager->activePlayerCount : 0;
  // The race flow's racers stand in the slots left unbound, place by place.
  for (size_t i = 0; manager && i < players.size() && i < manager->players.size(); ++i) {
    SearchingPlayer* slot = players[i].Get();
    // A motor already bound to the slot is kept; only empty slots take the racer with the same
    // index.
    if (slot && !slot->playerMotor) slot->playerMotor = manager->players[i];
  }
  for (size_t i = 0; i < players.size(); ++i) {
    if (SearchingPlayer* slot = players[i].Get()) slot->GetGameObject()->SetActive(static_cast<int>(i) < count);
  }
  // The order matters: ArrangeSlots counts only active slots, so it has to follow the activation
  // loop.
  ArrangeSlots();
  for (const auto& slot : players) {
    if (SearchingPlayer* player = slot.Get()) player->ResetPlayer();
  }

  // The running sequence is stopped before its callback is overwritten, so the old search cannot
  // finish with the new callback.
  if (search_) StopCoroutine(search_);
  _searchFinished = std::move(callback);
  if (!players.empty() && players.front() && manager) players.front()->SetPlayer(PlayerNickname(*manager));
  // The player counts as already found, so the bar starts at one share: with 5 racers, at 1/5 of
  // the full length. The check on count avoids a division by zero.
  SetBarWidth(count > 0 ? _loadingBarFullLength * (1.0f / static_cast<float>(count)) : 0.0f);
  search_ = StartCoroutine(TimedSequence(++searchCount_));
}

std::string SearchUi::PlayerNickname(const GameManager& manager) {
  // The menu's field as it reads now, saved or not; the stored name when the scene has no menu.
  const UiManagerNew* screens = UiManagerNew::Instance();
  // The panel is held by its base type, hence the cast; a missing manager, panel or field each
  // leads to the stored name. An empty field is returned as empty, without that fallback.
  const auto* menu = screens ? dynamic_cast<const MainMenuUi*>(screens->mainMenuPanel.Get()) : nullptr;
  if (const engine::InputField* field = menu ? menu->nicknameInputField.Get() : nullptr) return field->GetText();
  return manager.GetPlayerName();
}

void SearchUi::ArrangeSlots() {
  std::vector<engine::Transform*> row;
  for (const auto& slot : players) {
    SearchingPlayer* player = slot.Get();
    // Inactive slots are left out, so the spacing has no gaps. A slot under an inactive parent is
    // skipped too.
    if (player && player->GetGameObject()->ActiveInHierarchy()) row.push_back(player->GetTransform());
  }
  if (row.empty()) return;
  // Only z is laid out: each slot keeps its own x and y, and the row is centred along z.
  for (size_t a = 0; a < row.size(); ++a) {
    engine::Vector3 position = row[a]->LocalPosition();
    position.z = spaceBetweenCharacters * static_cast<float>(a);
    row[a]->SetLocalPosition(position);
  }
  // Half the row's length is taken off each slot. Three slots 2.5 apart stand at 0, 2.5 and 5, the
  // middle is 2.5, and they end at -2.5, 0 and 2.5.
  const float middle = (row.back()->LocalPosition().z - row.front()->LocalPosition().z) * 0.5f;
  for (engine::Transform* slot : row) {
    engine::Vector3 position = slot->LocalPosition();
    position.z -= middle;
    slot->SetLocalPosition(position);
  }
}

engine::Routine SearchUi::TimedSequence(std::uint64_t search) {
  co_await engine::WaitForEndOfFrame{};
  nameIndexes.clear();
  GameManager* manager = GameManager::Instance();
  const int n = manager ? manager->activePlayerCount : 0;
  // Starts at 1 because slot 0 is the player's, named before the sequence began. With 5 racers
  // there are four waits of 0.3 to 0.5 seconds, so the callback comes about 2.2 to 3 seconds after
  // the start.
  for (int i = 1; i < n; ++i) {
    const float wait = random_.Range(0.3f, 0.5f);
    const float from = BarWidth();
    // The target counts the player too: with 5 racers, step 1 moves the bar to 2/5 and step 4 to
    // the full length.
    const float to = _loadingBarFullLength * static_cast<float>(i + 1) / static_cast<float>(n);
    if (BasicCoroutineHandler* scheduler = BasicCoroutineHandler::Instance()) {
      engine::ObjectRef<SearchUi> self = this;
      // This animation runs on the scheduler, so stopping the coroutine does not stop it; that is
      // why it carries the search number. It lasts as long as the wait below, so bar and name
      // arrive together.
      scheduler->UpdateForSeconds(
          wait,
          [self, search, from, to, wait](float t) {
            SearchUi* panel = self.Get();
            if (!panel || panel->searchCount_ != search) return;  // the search was replaced
            panel->SetBarWidth(engine::Mathf::Lerp(from, to, t / wait));
          },
          nullptr);
    }
    co_await engine::WaitForSeconds{wait};
    // With more racers than slots the bar still advances, but there is no slot to name.
    if (static_cast<size_t>(i) < players.size()) {
      if (SearchingPlayer* slot = players[static_cast<size_t>(i)].Get()) slot->SetPlayer(GetRandomName());
    }
  }
  co_await engine::WaitForSeconds{1.0f};
  // The handle and the callback are both cleared before the call, so Searching() is already false
  // inside it, and a search started from it is not wiped out afterwards.
  search_ = {};
  if (auto finished = std::exchange(_searchFinished, nullptr)) finished();
  if (engine::GameObject* sign = loadSign.Get()) sign->SetActive(false);
}

std::string SearchUi::GetRandomName() {
  if (names.empty()) return {};
  int index = 0;
  // The limit keeps this from looping forever once all names are used. With 3 names and 4
  // opponents, the fourth draw hits used ones ten times and returns the last hit. TimedSequence
  // empties nameIndexes at the start of each search.
  for (int draw = 0; draw < nameDraws; ++draw) {
    index = static_cast<int>(random_.Index(names.size()));
    if (std::find(nameIndexes.begin(), nameIndexes.end(), index) == nameIndexes.end()) {
      nameIndexes.push_back(index);
      return names[static_cast<size_t>(index)];
    }
  }
  return names[static_cast<size_t>(index)];
}

void SearchUi::SetBarWidth(float width) {
  engine::Image* bar = loadingBar.Get();
  engine::RectTransform* rect = bar ? bar->GetRectTransform() : nullptr;
  if (!rect) return;
  // Only the width changes; the height is read back and written unchanged.
  rect->SetSizeDelta({width, rect->SizeDelta().y});
}

float SearchUi::BarWidth() const {
  const engine::Image* bar = loadingBar.Get();
  const engine::RectTransform* rect = bar ? bar->GetRectTransform() : nullptr;
  return rect ? rect->SizeDelta().x : 0.0f;
}

}  // namespace GameUI
