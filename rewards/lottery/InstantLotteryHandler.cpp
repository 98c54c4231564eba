/*
 * Holds a buffer of lottery states and answers questions about cooldowns, attempts and locks from
 * it by id, joining in the settings where limits or conditions are needed. A fetch replaces the
 * whole buffer without raising the change event. A successful enrolment overwrites single entries
 * through UpdateBuffer, which does raise it.
 */
#include "rewards/lottery/InstantLotteryHandler.h"

#include "engine/diagnostics/Log.h"

namespace ZentavoSDK::Lottery {
using Corvane::Core::CloudScriptResponseCode;
using Corvane::Core::Promise;
using Corvane::Core::Ref;
using Models::InstantLotteryState;
using Models::LotteryResult;
using Models::LotteryResultType;

// One event serves all handlers, so subscribers need no handler to attach and stay attached when a
// later load builds a new one.
engine::Event<const InstantLotteryState&>& InstantLotteryHandler::OnInstantLotteryChanged() {
  static engine::Event<const InstantLotteryState&> event;
  return event;
}

Ref<Corvane::Core::IPromise<std::vector<InstantLotteryState>>> InstantLotteryHandler::FetchLotteries() {
  Ref<Promise<std::vector<InstantLotteryState>>> result = Promise<std::vector<InstantLotteryState>>::Create();
  std::weak_ptr<char> alive = lifetime;
  scripts->ExecuteCloudScript<InstantLotteryData>("GetInstantLotteries", engine::Json(), false, false)
      ->Done([this, alive, result](const std::pair<InstantLotteryData, CloudScriptResponseCode>& answer) {
        // The buffer is gone with the handler, so the caller gets an empty list; reading the
        // member here would touch freed memory.
        if (alive.expired()) return result->Resolve({});
        if (answer.second == CloudScriptResponseCode::OK) instantLotteriesBuffer = answer.first.instantLotteries;
        result->Resolve(instantLotteriesBuffer);
      });
  return result;
}

Ref<Corvane::Core::IPromise<LotteryResult>> InstantLotteryHandler::Enroll(const std::string& id) {
  Ref<Promise<LotteryResult>> result = Promise<LotteryResult>::Create();
  EnrollInto(id, result);
  return result;
}

// Sends one call and settles `result` unless it retries. A retry passes the same promise on, so
// the caller waits on a single promise however many calls are made.
void InstantLotteryHandler::EnrollInto(const std::string& id, const Ref<Promise<LotteryResult>>& result) {
  std::weak_ptr<char> alive = lifetime;
  scripts->ExecuteCloudScript<EnrollInstantLotteryResponse>("EnrollInstantLottery", engine::Json(id), true, false)
      ->Done([this, alive, id, result](const std::pair<EnrollInstantLotteryResponse, CloudScriptResponseCode>& answer) {
        LotteryResult outcome{LotteryResultType::ConnectionError, 0};
        if (alive.expired()) return result->Resolve(outcome);
        const auto& [response, status] = answer;
        // These two statuses are not retried: the outcome stays ConnectionError and the retry
        // count starts afresh.
        if (status == CloudScriptResponseCode::NoInternet || status == CloudScriptResponseCode::NotLoggedIn) {
          attempts = 0;
        } else if (status == CloudScriptResponseCode::OK) {
          attempts = 0;
          if (response.code == 200) {
            outcome = LotteryResult{LotteryResultType::Success, response.reward};
            if (response.reward > 0) wallet->ForceRefresh(response.wallet.quibCredits);
            // The enrolled lottery's own state comes last, so it wins if the same id is also among
            // the affected ones.
            for (const InstantLotteryState& state : response.affectedLotteries) UpdateBuffer(state);
            UpdateBuffer(response.state);
          } else {
            outcome = LotteryResult{LotteryResultType::InvalidRequest, 0};
          }
          if (!response.error.empty()) {
            engine::Log::Error("Enroll Instant Lottery with id '" + id + "': " + response.error);
          }
        } else if (attempts < 2) {
          // The promise stays open while the call is sent again. From a count of 0, the first two
          // failures raise it to 1 and 2, and the third ends in UnknownError. The count belongs to
          // the handler, not to one enrolment, so it stays at 2 for the next one until a branch
          // above resets it.
          ++attempts;
          return EnrollInto(id, result);
        } else {
          outcome = LotteryResult{LotteryResultType::UnknownError, 0};
        }
        result->Resolve(outcome);
      });
}

// A state whose id is not buffered is dropped without an event, so only a fetch can add lotteries.
// The entry is overwritten before the event, so a listener that queries the handler reads the new
// state.
void InstantLotteryHandler::UpdateBuffer(const InstantLotteryState& state) {
  for (InstantLotteryState& held : instantLotteriesBuffer) {
    if (held.id != state.id) continue;
    held = state;
    OnInstantLotteryChanged().Raise(state);
    return;
  }
}

// The pointer leads into the buffer and must not be kept, since the next fetch replaces the
// elements.
const InstantLotteryState* InstantLotteryHandler::Find(const std::string& id) const {
  for (const InstantLotteryState& state : instantLotteriesBuffer) {
    if (state.id == id) return &state;
  }
  return nullptr;
}

bool InstantLotteryHandler::IsOnCooldown(const std::string& id) const {
  return GetLotteryCooldown(id) > std::chrono::seconds(0);
}

std::chrono::seconds InstantLotteryHandler::GetLotteryCooldown(const std::string& id) const {
  const InstantLotteryState* state = Find(id);
  // An unknown id counts as having no cooldown, so IsOnCooldown is false for it.
  if (!state) return std::chrono::seconds(0);
  const std::int64_t now = serverNow();
  // Clamped at zero: an unlock time of 1060 gives 60 seconds at 1000, and 0 from 1060 on.
  return std::chrono::seconds(state->unlockTimestamp <= now ? 0 : state->unlockTimestamp - now);
}

std::int32_t InstantLotteryHandler::GetLotteryAttemptsLeft(const std::string& id) const {
  const InstantLotteryState* state = Find(id);
  if (!state) return 0;
  const Configs::InstantLotteryConfig* lottery = GetConfig(id);
  if (!lottery) {
    engine::Log::Error("InstantLotteryConfig with id '" + id + "' not found!");
    return 0;
  }
  return lottery->maximumAttempts - state->attemptsMade;
}

const Configs::InstantLotteryConfig* InstantLotteryHandler::GetConfig(const std::string& id) const {
  for (const Configs::InstantLotteryConfig& lottery : config->instantLotteries) {
    if (lottery.id == id) return &lottery;
  }
  return nullptr;
}

bool InstantLotteryHandler::IsLocked(const std::string& id, std::pair<std::int32_t, std::int32_t>& progress) const {
  const InstantLotteryState* state = Find(id);
  const Configs::InstantLotteryConfig* lottery = GetConfig(id);
  // A buffered lottery without settings has no condition to wait for.
  if (!state || !lottery || !lottery->condition.IsActive()) {
    progress = {1, 1};
    return false;
  }
  const std::int32_t target = lottery->condition.targetAmount;
  // The counter may run past the target, so progress is capped there. With a target of 5, a
  // counter of 7 gives {5, 5} and unlocked, while 3 gives {3, 5} and locked.
  if (state->conditionCounter >= target) {
    progress = {target, target};
    return false;
  }
  progress = {state->conditionCounter, target};
  return true;
}
}  // namespace ZentavoSDK::Lottery
