/*
 * Reads and writes shared progress straight through PlayerPrefs under the names in GameKeys, with
 * booleans kept as integers. GetCompletedMapIDs turns the stored text into map indices afresh on
 * each call.
 */
#include "race/progress/Values.h"

#include <charconv>
#include <string_view>

#include "engine/storage/PlayerPrefs.h"
#include "race/progress/GameKeys.h"

using engine::PlayerPrefs;

int Values::GameCount() { return PlayerPrefs::GetInt(GameKeys::gameCount, 0); }

void Values::SetGameCount(int count) { PlayerPrefs::SetInt(GameKeys::gameCount, count); }

std::string Values::CompletedMapIDs() { return PlayerPrefs::GetString(GameKeys::completedMapIDs, ""); }

void Values::SetCompletedMapIDs(const std::string& text) { PlayerPrefs::SetString(GameKeys::completedMapIDs, text); }

bool Values::OldUserCompletedMapIDsOperationFinished() {
  return PlayerPrefs::GetInt(GameKeys::oldUserCompletedMapIDsOperationFinished, 0) == 1;
}

void Values::SetOldUserCompletedMapIDsOperationFinished(bool finished) {
  PlayerPrefs::SetInt(GameKeys::oldUserCompletedMapIDsOperationFinished, finished ? 1 : 0);
}

bool Values::NoAds() { return PlayerPrefs::GetInt(GameKeys::noAds, 0) == 1; }

std::vector<MapIndex> Values::GetCompletedMapIDs() {
  const std::string text = CompletedMapIDs();
  std::vector<MapIndex> ids;
  std::string_view rest = text;
  while (true) {
    // Without another "_", find gives npos and substr takes the rest, so the last part is read
    // before the loop ends. "_3_12" yields an empty part, then 3 and 12.
    const size_t cut = rest.find('_');
    const std::string_view part = rest.substr(0, cut);
    int value = 0;
    const char* begin = part.data();
    const char* end = part.data() + part.size();
    if (!part.empty()) {
      // Requiring ptr to reach end rejects "3a", and the error check rejects numbers too large for
      // int.
      const auto [ptr, error] = std::from_chars(begin, end, value);
      if (error == std::errc() && ptr == end && begin != end) ids.emplace_back(value);
    }
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return ids;
}
