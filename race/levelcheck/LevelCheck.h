#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "race/camera/CameraFraming.h"
#include "race/levelcheck/LevelIssue.h"

namespace engine {
class GameObject;
}

/// Validates race levels before they ship: the level root and its markers, the values every piece needs (ranges,
/// non-zero directions and multipliers, distinct end markers where a length is divided by), the colliders the pieces
/// work through, that the finish can be reached from the start over the navigation mesh of the race plane, and that
/// no solid box stands between the race camera (framed by `camera`) and a racer on the racing line. Needs a running
/// engine and the game's type registry.
class LevelCheck {
 public:
  /// The maps of the default map order, in order (map id 1 is the first).
  static constexpr int mapCount = 15;
  static constexpr int bonusLevelCount = 3;

  /// "Levels/Map01" .. "Levels/Map15".
  static std::vector<std::string> MapPaths();
  /// "Levels/Bonus01" ...
  static std::vector<std::string> BonusLevelPaths();
  /// The maps, then the bonus levels.
  static std::vector<std::string> ShippedLevelPaths();

  /// Loads the level template at `resourcePath` and checks it; a template that does not load is one issue.
  static std::vector<LevelIssue> CheckTemplate(std::string_view resourcePath, const CameraFraming& camera = {});
  /// Checks a level tree; `levelName` names the level in the issues.
  static std::vector<LevelIssue> Check(engine::GameObject& root, std::string_view levelName,
                                       const CameraFraming& camera = {});
};
