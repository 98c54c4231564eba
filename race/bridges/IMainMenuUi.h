#pragma once

/// The main menu panel as the race flow uses it.
class IMainMenuUi {
 public:
  virtual ~IMainMenuUi() = default;

  /// Shows the bonus-level title instead of the season bar when the next search is a bonus level.
  virtual void CheckForBonusLevel() = 0;
};
