#pragma once

#include <string>
#include <vector>

#include "race/flow/MapNumbers.h"

/// The player's stored progress that several parts of the game share, as properties over the key-value store
/// (read and written through on every access, no cache).
class Values {
 public:
  /// Finished normal races.
  static int GameCount();
  static void SetGameCount(int count);
  /// The stored completed-map text: map indices, each preceded by "_".
  static std::string CompletedMapIDs();
  static void SetCompletedMapIDs(const std::string& text);
  /// The one-time filling of the completed-map list has run; stored as 1 or 0, true only for 1.
  static bool OldUserCompletedMapIDsOperationFinished();
  static void SetOldUserCompletedMapIDsOperationFinished(bool finished);

  /// The stored no-ads flag, true only for 1; false on a new installation, and nothing in the game sets it yet.
  static bool NoAds();

  /// Height of the advert banner in screen pixels; taps below it never jump. Not stored; nothing changes it.
  static inline float BannerHeight = 0.0f;

  /// The completed map indices in stored order: the parts of the text between "_" that parse as whole integers;
  /// empty and other parts are skipped.
  static std::vector<MapIndex> GetCompletedMapIDs();
};
