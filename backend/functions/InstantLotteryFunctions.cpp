/*
 * Runs instant lotteries, where an enrolment is drawn and paid at once. Each player has a stored
 * state per lottery with the attempts used, a cooldown and a counter that can unlock the lottery.
 * Enrolling locks the wallet, reads the state, refuses or pays, and saves the new state in one
 * transaction. An enrolment also advances the counters of lotteries that depend on it, and its
 * answer is kept so that a quick repeat is not paid again.
 */
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "backend/functions/LotteryFunctions.h"
#include "backend/functions/SecureDraw.h"
#include "backend/functions/WalletLedger.h"
#include "backend/store/Store.h"

namespace backend {
namespace {

// One player's state of one instant lottery, as stored.
struct LotteryState {
  std::string id;
  std::int64_t attemptsMade = 0;
  // Set when the last allowed attempt is used; until then it keeps its earlier value.
  std::int64_t unlockTimestamp = 0;  // Unix seconds
  // Enrolments counted in the lottery this one depends on; counting stops at the rule's target.
  std::int64_t conditionCounter = 0;
  std::int64_t enteredAt = 0;  // server milliseconds of the last paid enrolment
  // JSON text of the last paid answer; empty while the player has advanced just the counter.
  std::optional<std::string> lastAnswer;
};

// Leaves out the time and answer of the last enrolment, which serve just to recognise repeats.
engine::Json StateJson(const LotteryState& state) {
  return engine::Json{{"attemptsMade", state.attemptsMade},
                      {"unlockTimestamp", state.unlockTimestamp},
                      {"id", state.id},
                      {"conditionCounter", state.conditionCounter}};
}

// The stored state (a fresh one when the player never entered), with the attempts given back once the cooldown
// that the last attempt started has ended.
LotteryState ReadState(Connection& db, const std::string& playerId, const InstantLotteryRule& rule,
                       std::int64_t nowSeconds) {
  LotteryState state;
  state.id = rule.id;
  const SqlRows rows = db.Execute(
      "SELECT attempts_made, unlock_timestamp, condition_counter, entered_at, last_answer FROM "
      "instant_lottery_states WHERE player_id = $1 AND lottery_id = $2",
      std::array<SqlValue, 2>{playerId, rule.id});
  if (!rows.empty()) {
    const SqlRow& row = rows.front();
    state.attemptsMade = row.Int(0);
    state.unlockTimestamp = row.Int(1);
    state.conditionCounter = row.Int(2);
    state.enteredAt = row.Int(3);
    if (!row.IsNull(4)) state.lastAnswer = row.Text(4);
  }
  // With 3 attempts allowed, 3 used and an unlock time of 1000, second 999 still reads 3 and
  // second 1000 reads 0. The reset is made in memory and reaches the table when a caller saves the
  // state.
  if (state.attemptsMade >= rule.maximumAttempts && state.unlockTimestamp <= nowSeconds) state.attemptsMade = 0;
  return state;
}

// Replaces the whole row, so the state passed in should come from `ReadState` in the same
// transaction; a partly filled one would wipe the other columns.
void SaveState(Connection& db, const std::string& playerId, const LotteryState& state) {
  std::array<SqlValue, 7> values{
      playerId, state.id, state.attemptsMade, state.unlockTimestamp, state.conditionCounter, state.enteredAt, nullptr};
  if (state.lastAnswer) values[6] = *state.lastAnswer;
  db.Execute(
      "INSERT INTO instant_lottery_states (player_id, lottery_id, attempts_made, unlock_timestamp, "
      "condition_counter, entered_at, last_answer) VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (player_id, "
      "lottery_id) DO UPDATE SET attempts_made = excluded.attempts_made, unlock_timestamp = excluded.unlock_timestamp, "
      "condition_counter = excluded.condition_counter, entered_at = excluded.entered_at, last_answer = "
      "excluded.last_answer",
      values);
}

// The prize of one attempt: each prize with its chance in percent; the rest of the hundred is the consolation (or
// nothing).
std::int64_t DrawPrize(const InstantLotteryRule& rule) {
  // Each prize owns a slice of the 100 rolls. With chances 10 and 20, a roll of 25 misses the
  // first, becomes 15 and wins the second; a roll of 30 becomes 20, then 0, and falls through.
  // Chances adding up to more than 100 would cut off the last prizes.
  std::int64_t roll = static_cast<std::int64_t>(SecureUniform(100));
  for (const LotteryPrize& prize : rule.prizes) {
    if (roll < prize.chance) return prize.amount;
    roll -= prize.chance;
  }
  if (!rule.giveConsolatoryPrize) return 0;
  // Both ends are included: from 5 to 10 there are 6 amounts, hence the 1 added. The minimum must
  // not exceed the maximum.
  const auto range = static_cast<std::uint64_t>(rule.maxConsolatoryPrize - rule.minConsolatoryPrize + 1);
  return rule.minConsolatoryPrize + static_cast<std::int64_t>(SecureUniform(range));
}

std::string LotteryId(const engine::Json& parameter) {
  if (!parameter.is_string()) throw FunctionError("EnrollInstantLottery needs the lottery's id as text");
  return parameter.get<std::string>();
}

// An unknown lottery has no state, so the field becomes an empty object. Refusals are not saved as
// the last answer, so a later call is judged afresh.
engine::Json Refusal(int code, const std::string& error, const std::optional<LotteryState>& state,
                     const LockedWallet& wallet) {
  return engine::Json{{"code", code},
                      {"error", error},
                      {"reward", 0},
                      {"state", state ? StateJson(*state) : engine::Json::object()},
                      {"affectedLotteries", engine::Json::array()},
                      {"wallet", WalletJson(wallet)}};
}

engine::Json Enroll(FunctionContext& context, const LotteryFunctionSettings& settings, const std::string& id) {
  const LotteryRules rules = ReadLotteryRules(context.store);
  const std::int64_t now = context.nowMillis / 1000;
  return InTransaction(context.store.Pool(), [&](Connection& db) {
    LockedWallet wallet = LockWallet(db, context.playerId);
    const InstantLotteryRule* rule = rules.FindInstant(id);
    if (!rule) return Refusal(404, "There is no lottery '" + id + "'", std::nullopt, wallet);
    LotteryState state = ReadState(db, context.playerId, *rule, now);
    // This comes before the attempt check, because a repeat of the enrolment that used the last
    // attempt would otherwise get 429 instead of its prize answer. A replay does not touch
    // `enteredAt`, so repeating does not lengthen the window. If the clock has moved back before
    // the enrolment, no replay happens.
    if (state.lastAnswer && context.nowMillis >= state.enteredAt &&
        context.nowMillis - state.enteredAt < settings.repeatWindowMillis) {
      return engine::Json::parse(*state.lastAnswer);
    }
    if (rule->HasCondition() && state.conditionCounter < rule->conditionTarget) {
      return Refusal(403, "The lottery '" + id + "' is locked", state, wallet);
    }
    if (state.attemptsMade >= rule->maximumAttempts) {
      return Refusal(429, "The lottery '" + id + "' has no attempt left until its cooldown ends", state, wallet);
    }

    const std::int64_t reward = DrawPrize(*rule);
    ChangeBalance(db, context.playerId, wallet, reward, "EnrollInstantLottery:" + id, context.nowMillis);
    state.attemptsMade += 1;
    // The cooldown runs from the attempt that reaches the limit: 30 minutes set the unlock time to
    // now plus 1800 seconds.
    if (state.attemptsMade >= rule->maximumAttempts) state.unlockTimestamp = now + rule->cooldownMinutes * 60;

    engine::Json affected = engine::Json::array();
    for (const InstantLotteryRule& other : rules.instantLotteries) {
      if (!other.HasCondition() || other.conditionType != id) continue;
      LotteryState counted = ReadState(db, context.playerId, other, now);
      // A counter already at its target is neither saved nor reported, so "affectedLotteries"
      // lists just the lotteries this enrolment moved forward.
      if (counted.conditionCounter >= other.conditionTarget) continue;
      counted.conditionCounter += 1;
      SaveState(db, context.playerId, counted);
      affected.push_back(StateJson(counted));
    }

    const engine::Json answer{{"code", 200},
                              {"error", ""},
                              {"reward", reward},
                              {"state", StateJson(state)},
                              {"affectedLotteries", affected},
                              {"wallet", WalletJson(wallet)}};
    // Set after the answer is built, since the stored text is that same answer. A replay therefore
    // shows the reward, state and wallet as they were at the enrolment.
    state.enteredAt = context.nowMillis;
    state.lastAnswer = answer.dump();
    SaveState(db, context.playerId, state);
    return answer;
  });
}

}  // namespace

void AddInstantLotteryFunctions(FunctionRegistry& functions, const LotteryFunctionSettings& settings) {
  functions.Add("GetInstantLotteries", [](FunctionContext& context, const engine::Json&) {
    const LotteryRules rules = ReadLotteryRules(context.store);
    ConnectionPool::Lease db = context.store.Pool().Acquire();
    engine::Json states = engine::Json::array();
    // Gives one state per configured lottery, including those never entered. Nothing is written,
    // so attempts returned after a cooldown appear in the answer while the table keeps the old
    // count.
    for (const InstantLotteryRule& rule : rules.instantLotteries) {
      states.push_back(StateJson(ReadState(*db, context.playerId, rule, context.nowMillis / 1000)));
    }
    return engine::Json{{"instantLotteries", states}};
  });

  functions.Add("EnrollInstantLottery", [settings](FunctionContext& context, const engine::Json& parameter) {
    // The id is checked before `Enroll` starts, so a parameter that is not text fails without a
    // transaction or a lock.
    return Enroll(context, settings, LotteryId(parameter));
  });
}

}  // namespace backend
