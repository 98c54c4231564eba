#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "race/flow/MapNumbers.h"

/// The race flow's rules that read nothing but their arguments: the map order, the bonus seasons and the season's
/// end. `GameManager` calls them with the tuning and the stored progress.
class GameRules {
 public:
  /// The comma-separated whole numbers of `text`, in order; other parts are logged (naming `what`) and skipped.
  static std::vector<int> ParseIntegerList(std::string_view text, std::string_view what);
  /// The map order of a comma-separated list of 1-based ids; ids outside 1..`levelCount` are logged and skipped.
  static std::vector<MapId> ParseMapOrder(std::string_view mapIdList, int levelCount);
  /// The first map of `order` that is not in `completed`; none when every one is.
  static std::optional<MapId> FirstOpenMap(const std::vector<MapId>& order, const std::vector<MapIndex>& completed);
  /// Stages needed in season `level`: the 1-based position of the first threshold ≥ `level`, 3 when none is.
  static int WinCount(const std::vector<int>& levelWinPoints, int level);

  /// Season `season` (1-based) opens with a bonus level: the first and every `bonusModeFrequency`-th after it;
  /// never with a frequency below 1.
  static bool IsBonusSeason(int season, int bonusModeFrequency);
  /// The next search is a bonus level: a bonus season at its first stage, whose bonus level was not played yet
  /// (`lastPlayedBonusSeason` counts finished seasons) unless the player asked to race it again.
  static bool IsBonusDue(int season, int stage, int bonusModeFrequency, int lastPlayedBonusSeason,
                         bool restartBonusLevel);
  /// The main menu offers the next map at a season's end: only with a fixed map order that still has a map for
  /// the coming season.
  static bool ShowsMapPopup(int season, std::size_t mapCount, bool randomMap);

  /// The developer panel's label for level index `levelIndex`: "Map N", 1-based, wrapping over `levelCount`.
  static std::string DeveloperMapLabel(int levelIndex, int levelCount);
};
