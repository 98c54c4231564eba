#pragma once

#include "core/promises/Promise.h"
#include "engine/events/Event.h"
#include "rewards/lottery/LotteryHandler.h"
#include "rewards/lottery/LotteryModels.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ZentavoSDK::Lottery {
/// The instant lotteries: named lotteries entered one attempt at a time, each with an attempt limit, a cooldown and
/// an optional unlock condition. The server draws and pays; the handler keeps a copy of the server's states, changed
/// only by a fetch and by the answers of enrolments. Main thread only.
class InstantLotteryHandler : public LotteryHandler {
 public:
  /// The server's answer to "GetInstantLotteries".
  struct InstantLotteryData {
    std::vector<Models::InstantLotteryState> instantLotteries;

    ENGINE_RECORD(InstantLotteryData, instantLotteries)
  };

  /// The server's answer to "EnrollInstantLottery".
  struct EnrollInstantLotteryResponse : Models::Response {
    std::int32_t reward = 0;
    Models::InstantLotteryState state;
    /// Other lotteries whose state changed with this enrolment.
    std::vector<Models::InstantLotteryState> affectedLotteries;
    Corvane::Core::Wallet wallet;

    ENGINE_RECORD_DERIVED(EnrollInstantLotteryResponse, Models::Response, reward, state, affectedLotteries, wallet)
  };

  /// `serverNow` is the estimated server time in Unix seconds that cooldowns are measured on.
  InstantLotteryHandler(Corvane::Core::ICloudScriptManager* scripts, Corvane::Core::IWalletManager* wallet,
                        std::shared_ptr<Configs::LotteryConfig> config, std::function<std::int64_t()> serverNow)
      : LotteryHandler(scripts, wallet, std::move(config)), serverNow(std::move(serverNow)) {}

  /// Raised for every state an answer of the server replaced in the buffer.
  static engine::Event<const Models::InstantLotteryState&>& OnInstantLotteryChanged();

  /// Reads the states from the server; resolves with the buffer, unchanged when the call failed. Never rejects.
  Corvane::Core::Ref<Corvane::Core::IPromise<std::vector<Models::InstantLotteryState>>> FetchLotteries();
  /// The buffer itself.
  const std::vector<Models::InstantLotteryState>& GetLotteries() const { return instantLotteriesBuffer; }

  /// Makes one attempt. A call that failed in transit is sent again, at most twice until an answer comes back.
  /// Never rejects.
  Corvane::Core::Ref<Corvane::Core::IPromise<Models::LotteryResult>> Enroll(const std::string& id);

  bool IsOnCooldown(const std::string& id) const;
  std::chrono::seconds GetLotteryCooldown(const std::string& id) const;
  /// The configured attempts minus the ones made (not clamped); 0 for a lottery that is not buffered or configured.
  std::int32_t GetLotteryAttemptsLeft(const std::string& id) const;
  const Configs::InstantLotteryConfig* GetConfig(const std::string& id) const;
  /// Whether the lottery's condition still locks it, with its progress (current, target).
  bool IsLocked(const std::string& id, std::pair<std::int32_t, std::int32_t>& progress) const;

 private:
  const Models::InstantLotteryState* Find(const std::string& id) const;
  void UpdateBuffer(const Models::InstantLotteryState& state);
  void EnrollInto(const std::string& id,
                  const Corvane::Core::Ref<Corvane::Core::Promise<Models::LotteryResult>>& result);

  std::vector<Models::InstantLotteryState> instantLotteriesBuffer;
  /// Retries used since the last answer that came back.
  std::int32_t attempts = 0;
  std::function<std::int64_t()> serverNow;
  std::shared_ptr<char> lifetime = std::make_shared<char>();
};
}  // namespace ZentavoSDK::Lottery
