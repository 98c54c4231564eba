/*
 * Serves the player's progress calls: reading the stored records, merging uploads into them, and
 * paying quest and achievement rewards. Input is parsed and the rules are read before a
 * transaction opens; MergeAndSave then locks the player's row, merges through MergeUpload and
 * writes the result back. A claim goes on in the same transaction to judge the merged record, mark
 * it as paid and credit the wallet. Both claims lock the progress row first and the wallet second,
 * and that order must stay the same so that two claims by one player cannot block each other.
 */
#include "backend/functions/ProgressFunctions.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "backend/functions/FunctionParameter.h"
#include "backend/functions/ProgressRules.h"
#include "backend/functions/WalletLedger.h"
#include "backend/store/Store.h"
#include "engine/json/JsonUtility.h"
#include "packages/backend_client/ProgressRecords.h"

namespace backend {
namespace {

using Corvane::SharedData::AchievementData;
using Corvane::SharedData::ClaimWallet;
using Corvane::SharedData::ProgressData;
using Corvane::SharedData::QuestData;

constexpr const char* kConfigKey = "ProgressTrackerConfig";

// Without the config key the rules are empty, so a merge drops each sent record and a claim
// answers 404.
ProgressRules ReadRules(Store& store, const ProgressFunctionSettings& settings) {
  const std::map<std::string, std::string> data = store.GetTitleData({kConfigKey});
  const auto found = data.find(kConfigKey);
  return found == data.end() ? ProgressRules{}
                             : ProgressRules::FromTitleData(found->second, settings.defaultMaxProgressPerHour);
}

// The player's stored records, locked for the rest of the transaction, and when their budget was last used.
struct StoredProgress {
  ProgressData data;
  std::int64_t budgetSince = 0;
};

StoredProgress LockProgress(Connection& db, const std::string& playerId) {
  const std::array<SqlValue, 1> player{playerId};
  // The row has to exist before the SELECT can lock it, so it is created here on first use. Its
  // budget clock starts at the player's creation time: an account two hours old with a rate of
  // 10000 per hour can bring up to 20000 in its first upload.
  db.Execute(
      "INSERT INTO player_progress (player_id, data, budget_since) SELECT id, '{}', created_at FROM players "
      "WHERE id = $1 ON CONFLICT (player_id) DO NOTHING",
      player);
  // On Postgres the conflicting insert leaves an existing row unlocked, so FOR UPDATE is needed.
  // Without it two calls at once could merge from the same old records, and the later save would
  // undo the earlier one.
  const char* select = db.Dialect() == SqlDialect::Postgres
                           ? "SELECT data, budget_since FROM player_progress WHERE player_id = $1 FOR UPDATE"
                           : "SELECT data, budget_since FROM player_progress WHERE player_id = $1";
  const SqlRows rows = db.Execute(select, player);
  StoredProgress stored;
  // No row here means the insert found no such player; the caller gets empty records.
  if (rows.empty()) return stored;
  stored.data = engine::JsonUtility::FromJson<ProgressData>(rows.front().Text(0));
  stored.budgetSince = rows.front().Int(1);
  return stored;
}

// This is a plain UPDATE, so LockProgress must have run earlier in the same transaction to create
// and lock the row.
void SaveProgress(Connection& db, const std::string& playerId, const ProgressData& data, std::int64_t budgetSince) {
  db.Execute("UPDATE player_progress SET data = $2, budget_since = $3 WHERE player_id = $1",
             std::array<SqlValue, 3>{playerId, engine::JsonUtility::ToJson(data), budgetSince});
}

// Merges `upload` into the stored records; the budget clock moves on only when something grew, so slow progress
// still accumulates across frequent uploads.
ProgressData MergeAndSave(Connection& db, FunctionContext& context, const ProgressRules& rules,
                          const ProgressData& upload) {
  StoredProgress stored = LockProgress(db, context.playerId);
  // Two units meet here: the budget counts elapsed milliseconds, while cooldowns are kept in
  // seconds. With nowMillis 7200000 and budgetSince 3600000 the merge sees one hour elapsed and a
  // clock of 7200.
  const ProgressData merged =
      MergeUpload(stored.data, upload, rules, context.nowMillis - stored.budgetSince, context.nowMillis / 1000);
  // Comparing the JSON text covers all fields at once. The row has a single budget clock, so a
  // change in one item restarts the time for the others as well.
  const bool changed = engine::JsonUtility::ToJson(merged) != engine::JsonUtility::ToJson(stored.data);
  SaveProgress(db, context.playerId, merged, changed ? context.nowMillis : stored.budgetSince);
  return merged;
}

// Pays `amount` (nothing for 0) into the player's wallet, locked for the rest of the transaction, and answers it.
ClaimWallet Credit(Connection& db, FunctionContext& context, std::int64_t amount, const std::string& reason) {
  LockedWallet locked = LockWallet(db, context.playerId);
  // A negative amount is raised to 0, so a reward can never take credits away.
  ChangeBalance(db, context.playerId, locked, std::max<std::int64_t>(amount, 0), reason, context.nowMillis);
  ClaimWallet wallet;
  // The answer holds 32 bits and the balance 64, so a balance of 3000000000 is reported as
  // 2147483647. The cap applies to the answer alone.
  wallet.quibCredits = static_cast<std::int32_t>(std::clamp<std::int64_t>(locked.quibCredits, INT32_MIN, INT32_MAX));
  if (locked.country.is_string()) wallet.country = locked.country.get<std::string>();
  return wallet;
}

// ParameterObject stays outside the try, so its own errors pass through as they are. Conversion
// errors are rethrown as FunctionError with the function's name in front.
template <class Record>
Record ReadRecord(const engine::Json& parameter, const std::string& function) {
  const engine::Json args = ParameterObject(parameter, function);
  try {
    return engine::JsonUtility::FromJson<Record>(args.dump());
  } catch (const std::exception& error) {
    throw FunctionError(function + ": " + error.what());
  }
}

engine::Json ProgressAnswer(const ProgressData& data, const ProgressRules& rules) {
  Corvane::SharedData::GetProgressDataResponse answer;
  answer.achievements = data.achievements;
  answer.quests = data.quests;
  // The sum is made in 64 bits and capped before narrowing. The callback yields no target for a
  // quest whose settings are gone.
  answer.totalProgress = static_cast<std::int32_t>(std::min<std::int64_t>(
      INT32_MAX, Corvane::SharedData::TotalProgressOf(data.achievements, data.quests,
                                                      [&](const std::string& id) { return rules.QuestTarget(id); })));
  answer.md5 = Corvane::SharedData::ProgressChecksumOf(data);
  return engine::JsonUtility::ToJsonTree(answer);
}

// Merging first lets a claim carry the last bit of progress itself, with no upload before it. From
// then on the decision rests on the merged record, and the sent one is used just for its id and as
// the echo in a 404.
engine::Json ClaimQuest(FunctionContext& context, const ProgressFunctionSettings& settings,
                        const engine::Json& parameter) {
  const auto request = ReadRecord<Corvane::SharedData::ClaimQuestRequest>(parameter, "ClaimQuestReward");
  const ProgressRules rules = ReadRules(context.store, settings);
  return InTransaction(context.store.Pool(), [&](Connection& db) {
    ProgressData upload;
    // Wrapping the sent quest as an upload of one puts it under the same caps as UploadProgress.
    upload.quests.push_back(request.data);
    ProgressData merged = MergeAndSave(db, context, rules, upload);
    Corvane::SharedData::ClaimQuestRewardResponse answer;
    const auto rule = rules.quests.find(request.data.id);
    auto held = std::find_if(merged.quests.begin(), merged.quests.end(),
                             [&](const QuestData& quest) { return quest.id == request.data.id; });
    const std::int64_t now = context.nowMillis / 1000;
    if (rule == rules.quests.end() || held == merged.quests.end()) {
      answer.code = 404;
      answer.quest = request.data;
    } else if ((held->rewardClaimed && !rule->second.repeatable) ||
               (held->unlockTimestamp != 0 && held->unlockTimestamp >= now)) {
      // The cooldown test uses >= just like MergeQuest, so claiming and growing both open in the
      // second after unlockTimestamp.
      answer.code = 409;
    } else if (held->progress < rule->second.targetAmount) {
      answer.code = 400;
    } else {
      held->rewardClaimed = true;
      // For a repeatable quest rewardClaimed stays true but no longer blocks a claim; the progress
      // reset and the cooldown do that instead.
      held->completedTimesAmount += 1;
      if (rule->second.repeatable) {
        held->progress = 0;
        if (rule->second.cooldownHours > 0) {
          // The cast comes before the multiplication because a large hour count times 3600 would
          // overflow 32 bits. A cooldown of 24 hours claimed at second 1000000 ends at 1086400.
          held->unlockTimestamp = now + static_cast<std::int64_t>(rule->second.cooldownHours) * 3600;
        }
      }
      // This second save replaces the one in MergeAndSave and restarts the budget clock, so the
      // time before the claim earns nothing towards the next run. It shares the transaction with
      // the payment, so neither is kept without the other.
      SaveProgress(db, context.playerId, merged, context.nowMillis);
      answer.code = 200;
      answer.wallet = Credit(db, context, rule->second.reward, "ClaimQuestReward:" + held->id);
    }
    // A stored record replaces the echoed one, even on a 404 where the quest's settings have been
    // removed.
    if (held != merged.quests.end()) answer.quest = *held;
    if (answer.code != 200) answer.wallet = Credit(db, context, 0, {});
    return engine::JsonUtility::ToJsonTree(answer);
  });
}

// The step to pay is the merged record's currentStep. The client cannot name one directly; its
// data can move that step only by the rules of MergeAchievement.
engine::Json ClaimAchievement(FunctionContext& context, const ProgressFunctionSettings& settings,
                              const engine::Json& parameter) {
  const auto request = ReadRecord<Corvane::SharedData::ClaimAchievementRequest>(parameter, "ClaimAchievementReward");
  const ProgressRules rules = ReadRules(context.store, settings);
  return InTransaction(context.store.Pool(), [&](Connection& db) {
    ProgressData upload;
    upload.achievements.push_back(request.data);
    ProgressData merged = MergeAndSave(db, context, rules, upload);
    Corvane::SharedData::ClaimAchievementRewardResponse answer;
    const auto rule = rules.achievements.find(request.data.id);
    auto held = std::find_if(merged.achievements.begin(), merged.achievements.end(),
                             [&](const AchievementData& achievement) { return achievement.id == request.data.id; });
    if (rule == rules.achievements.end() || held == merged.achievements.end()) {
      answer.code = 404;
      answer.achievement = request.data;
    } else {
      const std::size_t step = static_cast<std::size_t>(std::max(0, held->currentStep));
      const std::vector<AchievementRule::Step>& steps = rule->second.steps;
      // This also covers a finished achievement: claiming the last step leaves currentStep on it
      // with its flag set, so a repeat stops here. The size checks must come before the indexing.
      if (step >= steps.size() || step >= held->steps.size() || held->steps[step].rewardClaimed) {
        answer.code = 409;
      } else if (held->steps[step].progress < steps[step].targetAmount) {
        answer.code = 400;
      } else {
        held->steps[step].rewardClaimed = true;
        if (step + 1 < steps.size()) {
          held->currentStep = static_cast<std::int32_t>(step + 1);
          // The next step's record may exist already, and its progress is then kept. Otherwise the
          // list ends exactly at `step`, so the push lands at step + 1.
          if (held->steps.size() <= step + 1) held->steps.push_back({false, steps[step + 1].startAmount});
        }
        SaveProgress(db, context.playerId, merged, context.nowMillis);
        answer.code = 200;
        // The step index in the reason tells the payments of one achievement apart in the ledger;
        // the first step ends in "#0".
        answer.wallet =
            Credit(db, context, steps[step].reward, "ClaimAchievementReward:" + held->id + "#" + std::to_string(step));
      }
      answer.achievement = *held;
    }
    if (answer.code != 200) answer.wallet = Credit(db, context, 0, {});
    return engine::JsonUtility::ToJsonTree(answer);
  });
}

}  // namespace

// The handlers run after this function has returned, so they capture a copy of `settings` instead
// of the reference.
void AddProgressFunctions(FunctionRegistry& functions, const ProgressFunctionSettings& settings) {
  functions.Add("GetVersion", [](FunctionContext& context, const engine::Json& parameter) {
    const std::string bundleId = TextField(ParameterObject(parameter, "GetVersion"), "bundleId", "GetVersion");
    const std::optional<std::string> version = context.store.GetLiveVersion(bundleId);
    return engine::JsonUtility::ToJsonTree(
        Corvane::SharedData::GetVersionResponse{version ? 200 : 404, version.value_or("")});
  });

  functions.Add("GetProgressSummary", [settings](FunctionContext& context, const engine::Json&) {
    const ProgressRules rules = ReadRules(context.store, settings);
    // Even a read needs a writing transaction, because LockProgress may insert the row.
    const engine::Json whole = InTransaction(context.store.Pool(), [&](Connection& db) {
      return ProgressAnswer(LockProgress(db, context.playerId).data, rules);
    });
    return engine::Json{{"totalProgress", whole["totalProgress"]}, {"md5", whole["md5"]}};
  });

  functions.Add("GetProgress", [settings](FunctionContext& context, const engine::Json&) {
    const ProgressRules rules = ReadRules(context.store, settings);
    return InTransaction(context.store.Pool(), [&](Connection& db) {
      return ProgressAnswer(LockProgress(db, context.playerId).data, rules);
    });
  });

  functions.Add("UploadProgress", [settings](FunctionContext& context, const engine::Json& parameter) {
    const auto sent = ReadRecord<Corvane::SharedData::GetProgressDataResponse>(parameter, "UploadProgress");
    const ProgressRules rules = ReadRules(context.store, settings);
    // The total and checksum sent along are ignored; just the two record lists take part in the
    // merge.
    ProgressData upload;
    upload.achievements = sent.achievements;
    upload.quests = sent.quests;
    InTransaction(context.store.Pool(), [&](Connection& db) { MergeAndSave(db, context, rules, upload); });
    return engine::JsonUtility::ToJsonTree(Corvane::SharedData::UploadProgressResponse{200});
  });

  functions.Add("ClaimQuestReward", [settings](FunctionContext& context, const engine::Json& parameter) {
    return ClaimQuest(context, settings, parameter);
  });
  functions.Add("ClaimAchievementReward", [settings](FunctionContext& context, const engine::Json& parameter) {
    return ClaimAchievement(context, settings, parameter);
  });
}

}  // namespace backend
