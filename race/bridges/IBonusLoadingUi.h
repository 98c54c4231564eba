#pragma once

#include <functional>

/// The bonus-level loading screen as the race flow uses it.
class IBonusLoadingUi {
 public:
  virtual ~IBonusLoadingUi() = default;

  /// Shows the screen and fills its bar over its loading time, then calls `callback` once. It does not hide itself.
  virtual void StartLoading(std::function<void()> callback) = 0;
  /// Shows or hides the screen's object.
  virtual void SetActive(bool active) = 0;
};
