#pragma once

#include <openssl/evp.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonRecord.h"
#include "engine/json/JsonUtility.h"

// The player's quest and achievement records as the game and the backend both hold them. The game's progress
// tracker and the backend's progress functions share this one definition, so the JSON text of a record, and with it
// the checksum, is byte for byte the same on both sides.
namespace Corvane::SharedData {

/// The player's record of one quest.
struct QuestData {
  /// Unix seconds until which the quest is on cooldown; 0 for none. Only the server changes it.
  std::int64_t unlockTimestamp = 0;
  std::string id;
  /// The reward of the current completion has been paid.
  bool rewardClaimed = false;
  /// Never above the target when the game raises it.
  std::int32_t progress = 0;
  /// Completions so far. Only the server changes it.
  std::int32_t completedTimesAmount = 0;

  ENGINE_RECORD(QuestData, unlockTimestamp, id, rewardClaimed, progress, completedTimesAmount)
};

/// The player's record of one multi-step achievement.
struct AchievementData {
  struct Step {
    bool rewardClaimed = false;
    std::int32_t progress = 0;

    ENGINE_RECORD(Step, rewardClaimed, progress)
  };

  /// Indexed by step number; grows by one entry when a step is entered.
  std::vector<Step> steps;
  std::int32_t currentStep = 0;
  std::string id;

  ENGINE_RECORD(AchievementData, steps, currentStep, id)
};

/// All of the player's records, as the device keeps them ("ProgressData").
struct ProgressData {
  std::vector<AchievementData> achievements;
  std::vector<QuestData> quests;

  ENGINE_RECORD(ProgressData, achievements, quests)
};

/// The checksum the device stores beside its records ("ProgressChecksum").
struct ProgressChecksum {
  std::string md5;

  ENGINE_RECORD(ProgressChecksum, md5)
};

/// The wallet as progress claims answer it.
struct ClaimWallet {
  std::int32_t quibCredits = 0;
  std::string country;

  ENGINE_RECORD(ClaimWallet, quibCredits, country)
};

/// "GetVersion": the argument and the answer.
struct GetVersionRequest {
  std::string bundleId;

  ENGINE_RECORD(GetVersionRequest, bundleId)
};
struct GetVersionResponse {
  std::int32_t code = 0;
  std::string version;

  ENGINE_RECORD(GetVersionResponse, code, version)
};

/// "GetProgressSummary": the stored total and checksum.
struct GetSummaryResponse {
  std::int32_t totalProgress = 0;
  std::string md5;

  ENGINE_RECORD(GetSummaryResponse, totalProgress, md5)
};

/// "GetProgress" answers it; "UploadProgress" takes it.
struct GetProgressDataResponse {
  std::vector<AchievementData> achievements;
  std::vector<QuestData> quests;
  std::int32_t totalProgress = 0;
  std::string md5;
  std::string bundle;
  std::int32_t version = 0;

  ENGINE_RECORD(GetProgressDataResponse, achievements, quests, totalProgress, md5, bundle, version)
};

struct UploadProgressResponse {
  std::int32_t code = 500;

  ENGINE_RECORD(UploadProgressResponse, code)
};

struct ClaimQuestRequest {
  QuestData data;
  std::int32_t version = 0;
  std::string bundle;

  ENGINE_RECORD(ClaimQuestRequest, data, version, bundle)
};
struct ClaimQuestRewardResponse {
  std::int32_t code = 500;
  QuestData quest;
  ClaimWallet wallet;

  ENGINE_RECORD(ClaimQuestRewardResponse, code, quest, wallet)
};

struct ClaimAchievementRequest {
  AchievementData data;
  std::int32_t version = 0;
  std::string bundle;

  ENGINE_RECORD(ClaimAchievementRequest, data, version, bundle)
};
struct ClaimAchievementRewardResponse {
  std::int32_t code = 500;
  AchievementData achievement;
  ClaimWallet wallet;

  ENGINE_RECORD(ClaimAchievementRewardResponse, code, achievement, wallet)
};

/// Base64 (standard alphabet, padded) of the MD5 of the records' compact JSON text: 24 characters.
inline std::string ProgressChecksumOf(const ProgressData& data) {
  const std::string text = engine::JsonUtility::ToJson(data);
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_md5(), nullptr);
  std::array<unsigned char, 32> encoded{};
  const int written = EVP_EncodeBlock(encoded.data(), digest.data(), static_cast<int>(length));
  return std::string(reinterpret_cast<const char*>(encoded.data()), static_cast<std::size_t>(written));
}

/// The target of a configured quest by id; none for a quest without settings.
using QuestTargetOf = std::function<std::optional<std::int32_t>(const std::string& id)>;

/// The total progress of the records: every achievement step counts its progress + 1, and 1 more once claimed; every
/// quest with settings counts progress + completions × target + 10; a quest without settings counts nothing.
inline std::int64_t TotalProgressOf(const std::vector<AchievementData>& achievements,
                                    const std::vector<QuestData>& quests, const QuestTargetOf& questTarget) {
  std::int64_t total = 0;
  for (const AchievementData& achievement : achievements) {
    for (const AchievementData::Step& step : achievement.steps)
      total += step.progress + 1 + (step.rewardClaimed ? 1 : 0);
  }
  for (const QuestData& quest : quests) {
    const std::optional<std::int32_t> target = questTarget(quest.id);
    if (!target) continue;
    total += quest.progress + static_cast<std::int64_t>(quest.completedTimesAmount) * *target + 10;
  }
  return total;
}

/// Compares two versions made of decimal numbers joined by dots, number by number ("1.10" is after "1.9"; a
/// missing number counts as 0, so "1.4" equals "1.4.0"). Negative, zero or positive as `a` is before, equal to or
/// after `b`; none when either is not such a version.
inline std::optional<int> CompareVersions(std::string_view a, std::string_view b) {
  auto parse = [](std::string_view text) -> std::optional<std::vector<std::uint64_t>> {
    std::vector<std::uint64_t> parts;
    std::size_t start = 0;
    while (true) {
      const std::size_t dot = text.find('.', start);
      const std::string_view part = text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
      if (part.empty() || part.size() > 18) return std::nullopt;
      std::uint64_t value = 0;
      for (char c : part) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
      }
      parts.push_back(value);
      if (dot == std::string_view::npos) return parts;
      start = dot + 1;
    }
  };
  const auto left = parse(a);
  const auto right = parse(b);
  if (!left || !right) return std::nullopt;
  for (std::size_t i = 0; i < std::max(left->size(), right->size()); ++i) {
    const std::uint64_t x = i < left->size() ? (*left)[i] : 0;
    const std::uint64_t y = i < right->size() ? (*right)[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

}  // namespace Corvane::SharedData
