#pragma once

#include "engine/json/Json.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace packages::analytics {
/// Where the analytics stand-ins send their events on the desktop: one file a user can read, "analytics.jsonl" in the
/// persistent data folder, one JSON object per line:
///
///   {"time":"2026-12-27T09:00:57Z","backend":"appmetrica","event":"rewarded_ad_success","params":{}}
///
/// `time` is the device's UTC clock. Each line is appended whole under a lock, so events of several threads never
/// interleave. A file that cannot be written drops the event and says so once on the error log: analytics never
/// stops the game.
class AnalyticsLog {
 public:
  static constexpr std::string_view fileName = "analytics.jsonl";

  /// The file in the current persistent data folder.
  static std::filesystem::path Path();

  /// Appends one event of `backend`; `params` is a JSON object (null is written as an empty one).
  static void Write(std::string_view backend, std::string_view event, const engine::Json& params);

  /// Every line of the file read back, oldest first; none when there is no file. A line that does not parse (cut
  /// short by a crash) is skipped.
  static std::vector<engine::Json> ReadAll();
};
}  // namespace packages::analytics
