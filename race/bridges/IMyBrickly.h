#pragma once

#include <string>

/// The rewards bridge's game-event report.
class IMyBrickly {
 public:
  /// The game events the bridge reports; `Win` goes out as "win", `Lose` as "lose".
  enum class Event { Win, Lose, Interstitial, Buy };

  virtual ~IMyBrickly() = default;

  virtual void LogEvent(Event eventType, const std::string& eventName) = 0;
};
