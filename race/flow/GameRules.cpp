/*
 * Turns tuning text and stored progress into race-flow decisions, keeping no state between calls.
 * A list is parsed into whole numbers, filtered into a map order of 1-based ids, and searched for
 * the first map not completed. The season rules are plain arithmetic on 1-based seasons and
 * 0-based stages.
 */
#include "race/flow/GameRules.h"

#include <algorithm>
#include <charconv>

#include "engine/diagnostics/Log.h"

using engine::Log;

std::vector<int> GameRules::ParseIntegerList(std::string_view text, std::string_view what) {
  std::vector<int> values;
  while (true) {
    const size_t comma = text.find(',');
    // Without a comma this takes the whole rest, so an empty text yields one empty part, which is
    // logged and skipped.
    std::string_view part = text.substr(0, comma);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The parse must reach the part's end, which rejects "12a"; a number too large for int fails
    // through `error`.
    if (!part.empty() && error == std::errc() && end == part.data() + part.size()) {
      values.push_back(value);
    } else {
      Log::Warning("{}: '{}' is not a whole number; skipped", what, part);
    }
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return values;
}

std::vector<MapId> GameRules::ParseMapOrder(std::string_view mapIdList, int levelCount) {
  std::vector<MapId> order;
  for (int id : ParseIntegerList(mapIdList, "map id list")) {
    if (id > levelCount || id < 1) {
      Log::Info("map id limit exceeded: {}", id);
      continue;
    }
    order.emplace_back(id);
  }
  return order;
}

std::optional<MapId> GameRules::FirstOpenMap(const std::vector<MapId>& order, const std::vector<MapIndex>& completed) {
  const auto open = std::find_if(order.begin(), order.end(), [&](MapId id) {
    // Completed maps are stored 0-based, so id 3 is looked up as index 2.
    return std::find(completed.begin(), completed.end(), id.ToIndex()) == completed.end();
  });
  if (open == order.end()) return std::nullopt;
  return *open;
}

int GameRules::WinCount(const std::vector<int>& levelWinPoints, int level) {
  for (size_t i = 0; i < levelWinPoints.size(); ++i) {
    // With thresholds {2, 5, 9} and level 4, the first match is 5 at index 1, giving 2 stages.
    if (levelWinPoints[i] >= level) return static_cast<int>(i) + 1;
  }
  return 3;
}

bool GameRules::IsBonusSeason(int season, int bonusModeFrequency) {
  // Frequency 3 gives seasons 1, 4, 7; testing it first avoids a modulo by zero.
  return bonusModeFrequency > 0 && (season - 1) % bonusModeFrequency == 0;
}

bool GameRules::IsBonusDue(int season, int stage, int bonusModeFrequency, int lastPlayedBonusSeason,
                           bool restartBonusLevel) {
  if (!IsBonusSeason(season, bonusModeFrequency) || stage != 0) return false;
  // In season 4 the bonus is due while the last played value is 2 or less.
  return restartBonusLevel || lastPlayedBonusSeason < season - 1;
}

bool GameRules::ShowsMapPopup(int season, std::size_t mapCount, bool randomMap) {
  return !randomMap && season < static_cast<int>(mapCount);
}

std::string GameRules::DeveloperMapLabel(int levelIndex, int levelCount) {
  return "Map " + std::to_string(levelCount > 0 ? levelIndex % levelCount + 1 : 1);
}
