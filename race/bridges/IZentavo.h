#pragma once

/// The rewards SDK as the race flow uses it.
class IZentavo {
 public:
  virtual ~IZentavo() = default;

  /// Asks the SDK's rate-us module to show its window; its own rules decide whether it shows.
  virtual void ShowRateUsWindow() = 0;
};
