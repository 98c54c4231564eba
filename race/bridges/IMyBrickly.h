#pragma once

#include <string>

/// The rewards bridge's game-event report.
class IMyBrickly {
 public:
  /// The game events the bridge reports; `Win` goes out as "win", `Lose` as "lose"; `GetMoreMoneyForAds` (gold
  /// for a rewarded advert paid out) and `TryAgainForAds` (a race again after a rewarded advert) go out as "e_"
  /// followed by their names; `SecondChance` and `Money2X` when the bonus result's race-again and double-reward
  /// adverts paid out.
  enum class Event { Win, Lose, Interstitial, Buy, GetMoreMoneyForAds, TryAgainForAds, SecondChance, Money2X };

  virtual ~IMyBrickly() = default;

  virtual void LogEvent(Event eventType, const std::string& eventName) = 0;
};
