// The game's reading of the backend's answers on any bytes: the first byte picks the HTTP status, the rest is the
// answer to every call after a login. Each call ends in exactly one of its callbacks; a server function's result is
// read into every record the game reads results into, and a record that reads writes a text that reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "engine/diagnostics/LogCapture.h"
#include "engine/json/JsonUtility.h"
#include "packages/backend_client/BackendClient.h"
#include "packages/backend_client/ProgressRecords.h"
#include "rewards/lottery/DailyLotteryHandler.h"
#include "rewards/lottery/InstantLotteryHandler.h"
#include "rewards/lottery/SlotMachineHandler.h"
#include "rewards/sdk/Zentavo.h"

namespace {

using namespace packages::backend_client;

// Answers the first call (the login) with a session, and every call after it with the input.
class ScriptedTransport : public Transport {
 public:
  void Send(TransportRequest, Completion done) override {
    if (first_) {
      first_ = false;
      done({true, 200, R"({"code":200,"status":"OK","data":{"PlayFabId":"P","SessionTicket":"T"}})", {}});
    } else {
      done({true, status, body, {}});
    }
  }
  int status = 200;
  std::string body;

 private:
  bool first_ = true;
};

template <class Record>
void ReadRecord(const engine::Json& result) {
  Record record;
  try {
    record = engine::JsonUtility::FromJson<Record>(result.dump());
  } catch (const std::exception&) {
    return;
  }
  const std::string written = engine::JsonUtility::ToJson(record);
  if (engine::JsonUtility::ToJson(engine::JsonUtility::FromJson<Record>(written)) != written) std::abort();
}

void ReadEveryRecord(const engine::Json& result) {
  using namespace Corvane::SharedData;
  using namespace ZentavoSDK::Lottery;
  ReadRecord<ZentavoSDK::Zentavo::SpendQuibsResponse>(result);
  ReadRecord<Corvane::Core::Wallet>(result);
  ReadRecord<InstantLotteryHandler::InstantLotteryData>(result);
  ReadRecord<InstantLotteryHandler::EnrollInstantLotteryResponse>(result);
  ReadRecord<SlotMachineHandler::SlotMachineResponse>(result);
  ReadRecord<DailyLotteryHandler::RegisterTicketResponse>(result);
  ReadRecord<Models::DailyLotteryRewardResponse>(result);
  ReadRecord<Models::DailyLotteryData>(result);
  ReadRecord<GetProgressDataResponse>(result);
  ReadRecord<GetSummaryResponse>(result);
  ReadRecord<ClaimQuestRewardResponse>(result);
  ReadRecord<ClaimAchievementRewardResponse>(result);
  ReadRecord<GetVersionResponse>(result);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::LogCapture logs(true);
  if (size == 0) return 0;
  auto transport = std::make_unique<ScriptedTransport>();
  const int statuses[] = {200, 400, 401, 404, 429, 500, 503};
  transport->status = statuses[data[0] % (sizeof statuses / sizeof statuses[0])];
  transport->body.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
  BackendClient client(std::move(transport));
  client.LoginWithCustomID({}, nullptr, nullptr);
  client.Update();

  int calls = 0;
  int ended = 0;
  auto onError = [&](const BackendError&) { ++ended; };
  auto count = [&](const auto&) { ++ended; };
  ++calls;
  client.ExecuteCloudScript(
      {"SpendQuibs", engine::Json::object()},
      [&](const ExecuteCloudScriptResult& result) {
        ++ended;
        ReadEveryRecord(result.FunctionResult);
      },
      onError);
  ++calls;
  client.LoginWithCustomID({}, count, onError);
  ++calls;
  client.GetTitleData({}, count, onError);
  ++calls;
  client.GetUserData({}, count, onError);
  ++calls;
  client.GetPlayerProfile({}, count, onError);
  ++calls;
  client.GetPlayerStatistics({}, count, onError);
  ++calls;
  client.GetLeaderboard({}, count, onError);
  client.Update();
  if (ended != calls || client.PendingCount() != 0) std::abort();
  logs.Clear();
  return 0;
}
