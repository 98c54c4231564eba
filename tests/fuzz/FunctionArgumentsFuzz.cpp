// The game's server functions on any argument: the first byte picks the function (its place among the registered
// names in alphabetical order, so the seeds follow when a function is added), the second whether the rest is
// sent as JSON (text that does not read goes as a string) or as the JSON text of a string, as clients send either.
// Every call is answered without an internal failure, and after every call the player's wallet is sound: never
// negative, and its ledger sums to its balance.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "backend/functions/GameFunctions.h"
#include "backend/functions/OfferFunctions.h"
#include "backend/service/Service.h"
#include "backend/store/Database.h"
#include "backend/store/Store.h"
#include "engine/diagnostics/LogCapture.h"

namespace {

using engine::Json;

// An instant lottery, a locked one, the daily raffle and the slot machine; a repeatable and a one-time quest and an
// achievement of two steps; two offers, one its provider has confirmed: enough for every function to reach past its
// argument.
constexpr const char* kLotteries = R"({
  "instantLotteries": [
    {"id": "wheel", "maximumAttempts": 3, "cooldownMinutes": 1, "possibleRewards": [{"amount": 50, "chance": 60}],
     "giveConsolatoryPrize": true, "minConsolatoryPrize": 1, "maxConsolatoryPrize": 3},
    {"id": "super", "maximumAttempts": 1, "cooldownMinutes": 60, "possibleRewards": [{"amount": 1000, "chance": 100}],
     "condition": {"type": "wheel", "targetAmount": 2}, "isSuper": true, "minConsolatoryPrize": 1,
     "maxConsolatoryPrize": 1}
  ],
  "dailyLottery": {"rewardsPerGuessedNumber": [{"numbersGuessed": 2, "reward": 20}], "maximumTicketsPerRaffle": 2,
                   "numbersToPickAmount": 3, "totalNumbersAmount": 10, "cooldownHours": 1},
  "slotMachine": {"slots": [{"chance": 50, "multiplier": 2.5}, {"chance": 50, "multiplier": 0}]}
})";
constexpr const char* kProgress = R"({
  "quests": [
    {"id": "daily", "targetAmount": 10, "repeatable": true, "cooldownHours": 1, "reward": 50, "maxProgressPerHour": 1000},
    {"id": "once", "targetAmount": 5, "repeatable": false, "reward": 20, "maxProgressPerHour": 1000}
  ],
  "achievements": [
    {"id": "runner", "allowOvershoot": true, "maxProgressPerHour": 1000,
     "steps": [{"reward": 5, "startAmount": 0, "targetAmount": 10}, {"reward": 15, "startAmount": 5, "targetAmount": 20}]}
  ]
})";

constexpr const char* kOffers = R"({"offers": [
  {"title": "A", "id": "wall-a", "titleId": "t-wall-a", "hoursLimit": 0, "reward": 30, "iconUrl": "", "storeUrl": "",
   "desc": ""},
  {"title": "B", "id": "wall-b", "titleId": "t-wall-b", "hoursLimit": 2, "reward": 60, "iconUrl": "", "storeUrl": "",
   "desc": ""}
]})";

struct Backend {
  Backend() {
    char pattern[] = "/tmp/leaprun-fuzz-XXXXXX";
    folder = mkdtemp(pattern);
    store = std::make_unique<backend::Store>(backend::OpenDatabase("sqlite:" + folder + "/backend.db"));
    store->Migrate();
    store->SetTitleData("LotteryConfig", kLotteries);
    store->SetTitleData("ProgressTrackerConfig", kProgress);
    store->SetTitleData("OfferWallConfig", kOffers);
    store->SetLiveVersion("com.leaprun.game", "1.4");
    backend::FunctionRegistry functions = backend::GameFunctions();
    names = functions.Names();
    backend::ServiceSettings settings;
    // Each call a minute later, so windows and cooldowns pass as a run goes on.
    settings.clock = [this] { return now += 60'000; };
    service = std::make_unique<backend::Service>(*store, std::move(functions), std::move(settings));
    LogIn();
    if (backend::ConfirmOfferCompletion(*store, player, "wall-a", now).status != 200) std::abort();
  }

  // A new session for the one player (the clock moves on, so sessions run out).
  void LogIn() {
    const backend::ServiceResponse login =
        service->Handle({"LoginWithCustomID", R"({"CustomId":"fuzz","CreateAccount":true})", {}});
    ticket = login.data.value("SessionTicket", "");
    player = login.data.value("PlayFabId", "");
    if (ticket.empty() || player.empty()) std::abort();
  }

  // Aborts unless the wallet is never negative and its ledger sums to its balance.
  void CheckWallet() {
    backend::ConnectionPool::Lease db = store->Pool().Acquire();
    const std::array<backend::SqlValue, 1> id{player};
    const backend::SqlRows wallet = db->Execute("SELECT quib_credits FROM wallets WHERE player_id = $1", id);
    const backend::SqlRows ledger =
        db->Execute("SELECT COALESCE(SUM(change), 0) FROM wallet_ledger WHERE player_id = $1", id);
    const std::int64_t balance = wallet.empty() ? 0 : wallet.front().Int(0);
    if (balance < 0 || ledger.front().Int(0) != balance) std::abort();
  }

  std::string folder;
  std::int64_t now = 1'700'000'000'000;
  std::unique_ptr<backend::Store> store;
  std::unique_ptr<backend::Service> service;
  std::vector<std::string> names;
  std::string ticket;
  std::string player;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::LogCapture logs(true);
  static Backend backend;
  if (size < 2) return 0;
  const std::string& function = backend.names[data[0] % backend.names.size()];
  const std::string rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  Json parameter = (data[1] & 1) == 0 ? Json::parse(rest, nullptr, false) : Json(rest);
  if (parameter.is_discarded()) parameter = rest;
  const Json body{{"FunctionName", function}, {"FunctionParameter", parameter}};
  const std::string text = body.dump(-1, ' ', false, Json::error_handler_t::replace);
  backend::ServiceResponse response = backend.service->Handle({"ExecuteCloudScript", text, backend.ticket});
  if (response.error == backend::ErrorCode::NotAuthenticated) {
    backend.LogIn();
    response = backend.service->Handle({"ExecuteCloudScript", text, backend.ticket});
  }
  if (!response.Ok()) std::abort();
  backend.CheckWallet();
  logs.Clear();
  return 0;
}
