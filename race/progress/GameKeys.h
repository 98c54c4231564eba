#pragma once

#include <string_view>

/// The race's keys in the key-value store and what a read gives while a key is absent. Owners: `GameManager` (gold,
/// last maps, nickname, rate-us), `SeasonManager` (season, stage), `Values` (game count, completed maps),
/// `AILevels` (computer-racer level and steps), `MapRecordManager` (records).
namespace GameKeys {

inline constexpr std::string_view playerGoldCount = "PlayerGoldCount";
inline constexpr int playerGoldCountDefault = 350;
inline constexpr std::string_view currentSeason = "CurrentSeason";
inline constexpr int currentSeasonDefault = 1;
inline constexpr std::string_view currentStage = "CurrentStage";
inline constexpr int currentStageDefault = 0;
/// Map index of the season map completed last.
inline constexpr std::string_view lastCompletedMapID = "LastCompletedMapID";
/// Map index of the last normal race, which the next bonus level replays.
inline constexpr std::string_view lastBonusLevelID = "LastBonusLevelID";
/// Season number minus 1 of the last bonus level started.
inline constexpr std::string_view lastPlayedBonusLevelID = "LastPlayedBonusLevelID";
inline constexpr std::string_view nickname = "nickname";
inline constexpr std::string_view nicknameDefault = "Player1";
inline constexpr std::string_view rateUsShown = "RateUsShown";
inline constexpr std::string_view gameCount = "GameCount";
/// Map indices of the completed seasons, each preceded by "_".
inline constexpr std::string_view completedMapIDs = "CompletedMapIDs";
/// The no-ads purchase; nothing in the game writes it yet.
inline constexpr std::string_view noAds = "NoAds";
inline constexpr std::string_view oldUserCompletedMapIDsOperationFinished = "OldUserCompletedMapIDsOperationFinished";
/// The personal records as JSON.
inline constexpr std::string_view myRecords = "MyRecords";
inline constexpr std::string_view currentAILevel = "CurrentAILevel";
inline constexpr int currentAILevelDefault = 10;
inline constexpr std::string_view increaseAmount = "IncreaseAmount";
inline constexpr int increaseAmountDefault = 5;
inline constexpr std::string_view decreaseAmount = "DecreaseAmount";
inline constexpr int decreaseAmountDefault = 5;
inline constexpr std::string_view aiStartValueTaken = "AIStartValueTaken";

}  // namespace GameKeys
