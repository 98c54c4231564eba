#pragma once

/// Hooks for advert tracking; no tracker is attached, so they do nothing.
class Tracker {
 public:
  static void TrackInterstitialsShown() {}
  static void TrackInterstitialsClicked() {}
  static void TrackRewardedVideoShown() {}
  static void TrackRewardedVideoClicked() {}
};
