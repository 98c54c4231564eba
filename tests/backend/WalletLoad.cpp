/*
 * Drives random wallet traffic from many client threads at one or more servers, then checks the
 * database against what the clients were told. The title data must be in place before the load
 * runs. `RunLoad` logs the clients in, grants the balances, starts one thread per client and
 * merges their tallies into a report keyed by player. `AuditWallets` takes that report and
 * compares it with the wallets, the ledger and the offer states. Calls without a known outcome are
 * tallied apart, because the server may have carried them out.
 */
#include "WalletLoad.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <random>
#include <thread>

#include "backend/functions/WalletLedger.h"
#include "backend/offers/PostbackSignature.h"
#include "engine/json/Json.h"

namespace backend_testing {
namespace {

using engine::Json;
using Clock = std::chrono::steady_clock;

// An envelope with this `errorCode` counts as an unavailable service, not as an unexpected error.
constexpr int kServiceUnavailable = 1123;
constexpr const char* kQuest = "load-once";
// The rewards here go into the title data and are also what the audit expects in the ledger, so
// both sides must use these constants.
constexpr std::int64_t kQuestReward = 500;
constexpr std::int64_t kMaxSpend = 40;
constexpr const char* kOffer = "load-offer";
constexpr const char* kOfferTitle = "load-offer-title";
constexpr std::int64_t kOfferReward = 300;

// One client's tally, merged into the report when the load ends.
struct ClientTally {
  std::int64_t calls = 0;
  std::int64_t unavailable = 0;
  std::int64_t otherErrors = 0;
  std::string firstError;
  std::int64_t spent = 0;
  // A sum of Quibs, not a number of calls, so that it can be added to `spent` in the audit.
  std::int64_t spendsUnanswered = 0;
  std::int64_t claims = 0;
  std::int64_t claimsUnanswered = 0;
  // Counts answers, not payments: completing an offer that is already paid answers its reward
  // again, so this can pass one. `offerClaimsPaid` counts just the claims that were told they
  // paid.
  std::int64_t offerPaid = 0;
  std::int64_t offerClaimsPaid = 0;
  std::int64_t offerClaimsUnanswered = 0;
  bool sawUnavailable = false;
  // Cleared by an unavailable call and set again by the next OK envelope, so its final value tells
  // whether the client ended cut off.
  bool recovered = true;
  std::vector<double> latencies;
};

// `kind` decides how the answer is tallied; `amount` is nonzero just for a spend.
struct Call {
  enum class Kind { Spend, Enroll, Claim, Postback, ClaimOffer, CompleteOffer, Wallet } kind;
  std::int64_t amount = 0;
  Json body;
};

// Draws the next call from one roll of 0 to 99: 40% spends, 25% lottery entries, 10% quest claims,
// 2% postbacks, 4% offer claims, 4% offer completions and 15% wallet reads.
Call NextCall(std::mt19937& random) {
  const int roll = static_cast<int>(random() % 100);
  if (roll < 40) {
    // Gives 1 to `kMaxSpend`: a draw of 79 leaves 39 after the modulo and becomes 40. Zero is left
    // out because the server refuses it.
    const std::int64_t amount = 1 + static_cast<std::int64_t>(random() % kMaxSpend);
    return {Call::Kind::Spend, amount,
            Json{{"FunctionName", "SpendQuibs"}, {"FunctionParameter", Json{{"amount", amount}}.dump()}}};
  }
  if (roll < 65) {
    return {Call::Kind::Enroll, 0, Json{{"FunctionName", "EnrollInstantLottery"}, {"FunctionParameter", "load-wheel"}}};
  }
  if (roll < 75) {
    return {Call::Kind::Claim, 0,
            Json{{"FunctionName", "ClaimQuestReward"},
                 {"FunctionParameter", Json{{"data", {{"id", kQuest}, {"progress", 1}}}}}}};
  }
  // This body is not sent; `SendPostback` builds its own with the player's id.
  if (roll < 77) return {Call::Kind::Postback, 0, Json{{"offerId", kOffer}}};
  if (roll < 81) {
    return {Call::Kind::ClaimOffer, 0,
            Json{{"FunctionName", "ClaimOfferReward"},
                 {"FunctionParameter", Json{{"offerId", kOffer}, {"titleId", kOfferTitle}}}}};
  }
  if (roll < 85) {
    return {Call::Kind::CompleteOffer, 0,
            Json{{"FunctionName", "CompleteOfferWallAction"}, {"FunctionParameter", Json{{"offerId", kOffer}}}}};
  }
  return {Call::Kind::Wallet, 0, Json{{"FunctionName", "GetWallet"}, {"FunctionParameter", Json::object()}}};
}

// The offer's provider tells the server the player did the offer; false when the server could not take it.
bool SendPostback(httplib::Client& http, const std::string& playerId, std::string& error) {
  // The signature is computed over these exact bytes, so the same string has to be signed and
  // posted.
  const std::string body = Json{{"playerId", playerId}, {"offerId", kOffer}}.dump();
  const auto result = http.Post("/OfferWall/Postback",
                                {{"X-Postback-Signature", backend::PostbackSignature(body, kLoadPostbackSecret)}}, body,
                                "application/json");
  if (!result || result->status >= 500) return false;
  // Any other refusal counts as delivered, with its reason in `error`. On 200 `error` is left
  // untouched, so the caller passes it in empty.
  if (result->status != 200) error = "postback: " + std::to_string(result->status) + " " + result->body;
  return true;
}

// When a client sends its calls: as soon as the last is answered, or paced, the first at `first` and then one every
// `interval`.
struct Schedule {
  bool paced = false;
  Clock::time_point first;
  // Zero for an unpaced client, whose due time is advanced but not used.
  Clock::duration interval{};
};

// Plays as the player `playerId` of `ticket` on `port` until `end`.
void PlayClient(int port, const std::string& ticket, const std::string& playerId, unsigned seed, Schedule schedule,
                Clock::time_point end, ClientTally& tally) {
  // A fixed seed repeats the same sequence of calls in each run, though not how the clients' calls
  // interleave.
  std::mt19937 random(seed);
  httplib::Client http("127.0.0.1", port);
  http.set_keep_alive(true);
  http.set_tcp_nodelay(true);
  // The timeouts keep a dead server from holding the thread for good; a call sent just before
  // `end` can still outlast it.
  http.set_connection_timeout(std::chrono::seconds(2));
  http.set_read_timeout(std::chrono::seconds(10));
  const httplib::Headers headers{{"X-Authorization", ticket}};
  // The server may have committed the call before the answer was lost. Recording it here widens
  // the range the audit accepts instead of counting the call as done or as not done.
  auto unavailable = [&](const Call& call) {
    ++tally.unavailable;
    tally.sawUnavailable = true;
    tally.recovered = false;
    if (call.kind == Call::Kind::Spend) tally.spendsUnanswered += call.amount;
    if (call.kind == Call::Kind::Claim) ++tally.claimsUnanswered;
    if (call.kind == Call::Kind::ClaimOffer || call.kind == Call::Kind::CompleteOffer) ++tally.offerClaimsUnanswered;
    // Keeps a client from spinning on refused connections while a server is down.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  };
  auto fail = [&](const std::string& what) {
    // The old count is compared, so the first error's text is kept and later ones are just
    // counted.
    if (tally.otherErrors++ == 0) tally.firstError = what;
  };
  Clock::time_point due = schedule.first;
  for (;;) {
    if (schedule.paced) {
      // Tests the due time, not the clock: a client that has fallen behind still sends the calls
      // that were due before `end`, and `sleep_until` returns at once for a time already past.
      if (due >= end) break;
      std::this_thread::sleep_until(due);
    } else if (Clock::now() >= end) {
      break;
    }
    const Call call = NextCall(random);
    // The provider's postbacks are not server-function calls: they take no place in the schedule.
    if (call.kind == Call::Kind::Postback) {
      std::string error;
      if (!SendPostback(http, playerId, error)) {
        unavailable(call);
      } else if (!error.empty()) {
        fail(error.substr(0, 200));
      }
      // Leaves before `due` moves on, so the next server-function call takes the slot this one did
      // not use.
      continue;
    }
    // A paced call counts from when it was due, so the wait behind a slow answer is never hidden.
    const auto sent = schedule.paced ? due : Clock::now();
    // Steps from the due time, not from now. With an interval of 100 ms and a first answer after
    // 250 ms, the second call goes out 150 ms late and its latency includes those 150 ms.
    due += schedule.interval;
    const auto result = http.Post("/Client/ExecuteCloudScript", headers, call.body.dump(), "application/json");
    if (!result) {
      unavailable(call);
      continue;
    }
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object and
    // is caught below.
    const Json envelope = Json::parse(result->body, nullptr, false);
    if (!envelope.is_object()) {
      fail("not an envelope: " + result->body.substr(0, 200));
      continue;
    }
    if (envelope.value("status", "") != "OK") {
      if (envelope.value("errorCode", 0) == kServiceUnavailable) {
        unavailable(call);
      } else {
        fail(result->body.substr(0, 200));
      }
      continue;
    }
    tally.latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
    // Reached by any OK envelope, so a refused spend or a function that failed is also counted and
    // timed, and also shows that the service is back.
    ++tally.calls;
    tally.recovered = true;
    const Json& data = envelope["data"];
    if (data.contains("Error") || !data.contains("FunctionResult")) {
      fail(data.dump().substr(0, 200));
      continue;
    }
    const Json& answer = data["FunctionResult"];
    // An answer without a code, such as the wallet's, reads as 0 and so as not paid. A refused
    // spend is normal here, since balances run out, and is not an error.
    const int code = answer.value("code", 0);
    const bool paid = code == 200;
    if (call.kind == Call::Kind::Spend && paid) tally.spent += call.amount;
    if (call.kind == Call::Kind::Claim && paid) ++tally.claims;
    if (call.kind == Call::Kind::ClaimOffer) {
      // Refused before the provider confirmed the offer (400) and after it was paid (409).
      if (code != 200 && code != 400 && code != 409) fail(answer.dump().substr(0, 200));
      if (paid) {
        ++tally.offerPaid;
        ++tally.offerClaimsPaid;
      }
    }
    if (call.kind == Call::Kind::CompleteOffer) {
      // Refused before the provider confirmed the offer (409); once paid, it answers the reward it was paid.
      if (code == 200 && answer.value("reward", std::int64_t{0}) == kOfferReward) {
        ++tally.offerPaid;
      } else if (code != 409) {
        fail(answer.dump().substr(0, 200));
      }
    }
  }
}

// Returns the session ticket, or an empty string when there is no usable answer; `playerId` is
// then left as it was.
std::string Login(int port, const std::string& customId, std::string* playerId) {
  httplib::Client http("127.0.0.1", port);
  const auto result = http.Post("/Client/LoginWithCustomID",
                                Json{{"CustomId", customId}, {"CreateAccount", true}}.dump(), "application/json");
  if (!result) return {};
  const Json envelope = Json::parse(result->body, nullptr, false);
  if (!envelope.is_object() || !envelope.contains("data")) return {};
  if (playerId) *playerId = envelope["data"].value("PlayFabId", "");
  return envelope["data"].value("SessionTicket", "");
}

double Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  // Expects ascending values and rounds the index down: for 10 samples and p = 0.99, 0.99 * 9 =
  // 8.91 picks index 8, the ninth smallest. Scaling by size - 1 keeps p = 1 in range.
  return sorted[static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1))];
}

}  // namespace

void PrepareLoadContent(backend::Store& store) {
  // One possible reward, no cooldown and a very high attempt limit, so that clients can keep
  // entering for the whole load.
  store.SetTitleData("LotteryConfig", Json{{"instantLotteries",
                                            {{{"id", "load-wheel"},
                                              {"maximumAttempts", 1000000},
                                              {"cooldownMinutes", 0},
                                              {"possibleRewards", {{{"amount", 20}, {"chance", 100}}}},
                                              {"minConsolatoryPrize", 1},
                                              {"maxConsolatoryPrize", 1}}}}}
                                          .dump());
  // A target of 1 matches the progress each claim sends, and the quest is not repeatable, so the
  // audit can demand at most one payment per player.
  store.SetTitleData("ProgressTrackerConfig", Json{{"quests",
                                                    {{{"id", kQuest},
                                                      {"targetAmount", 1},
                                                      {"repeatable", false},
                                                      {"reward", kQuestReward},
                                                      {"maxProgressPerHour", 360'000'000}}}}}
                                                  .dump());
  store.SetTitleData("OfferWallConfig", Json{{"offers",
                                              {{{"title", "Load offer"},
                                                {"id", kOffer},
                                                {"titleId", kOfferTitle},
                                                {"hoursLimit", 0},
                                                {"reward", kOfferReward},
                                                {"iconUrl", ""},
                                                {"storeUrl", ""},
                                                {"desc", "Played by the load"}}}}}
                                            .dump());
}

// Needs at least one port, because clients are assigned by a remainder over the list. Logins and
// grants finish before the clock starts, so they are not part of the measured time.
LoadReport RunLoad(const LoadPlan& plan, backend::Store& store, const std::function<void()>& during) {
  LoadReport report;
  // 16 clients at 4 per player make 4 players. The outer `max` keeps one player when there are
  // fewer clients than that, and the inner one prevents a division by zero.
  const int players = std::max(1, plan.clients / std::max(1, plan.clientsPerPlayer));
  static std::atomic<int> runs{0};
  // The process id and a counter give each run new accounts, so the one-time quest and the offer
  // are still unpaid when the load begins.
  const std::string run = std::to_string(getpid()) + "-" + std::to_string(++runs);
  std::vector<std::string> tickets(static_cast<std::size_t>(plan.clients));
  std::vector<std::string> playerOf(static_cast<std::size_t>(plan.clients));
  for (int c = 0; c < plan.clients; ++c) {
    const int port = plan.ports[static_cast<std::size_t>(c) % plan.ports.size()];
    // With 4 players, clients 1, 5, 9 and 13 log in to the same account and later compete for one
    // wallet.
    tickets[c] = Login(port, "load-" + run + "-" + std::to_string(c % players), &playerOf[c]);
    if (tickets[c].empty()) {
      report.otherErrors = 1;
      report.firstError = "a client could not log in";
      return report;
    }
  }
  // The first `players` clients belong to different players, so each wallet is granted once. The
  // grant goes through the ledger, or the audit would find balances above their ledger sums.
  for (int p = 0; p < players; ++p) {
    backend::InTransaction(store.Pool(), [&](backend::Connection& db) {
      backend::LockedWallet wallet = backend::LockWallet(db, playerOf[p]);
      backend::ChangeBalance(db, playerOf[p], wallet, plan.grant, "LoadGrant", 0);
    });
  }

  // Sized before any thread starts and not resized afterwards, since each thread holds a reference
  // to its element.
  std::vector<ClientTally> tallies(static_cast<std::size_t>(plan.clients));
  const auto started = Clock::now();
  const auto end = started + plan.duration;
  std::vector<std::thread> threads;
  for (int c = 0; c < plan.clients; ++c) {
    const int port = plan.ports[static_cast<std::size_t>(c) % plan.ports.size()];
    Schedule schedule;
    if (plan.callsPerSecond > 0) {
      // Each client offers its share of the rate; their first calls are spread over one interval, not sent at once.
      schedule.paced = true;
      schedule.interval = std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(static_cast<double>(plan.clients) / plan.callsPerSecond));
      // For 16 clients at 80 calls per second the interval is 0.2 s, and client 4 starts at 0.2 *
      // 4 / 16 = 0.05 s.
      schedule.first = started + schedule.interval * c / plan.clients;
    }
    threads.emplace_back(PlayClient, port, tickets[c], playerOf[c], static_cast<unsigned>(c + 1), schedule, end,
                         std::ref(tallies[c]));
  }
  // Called on this thread while the clients play; the joins below wait until it returns.
  if (during) during();
  for (std::thread& thread : threads) thread.join();
  // Includes the wait for the last answers, so it can exceed `plan.duration`, and the reported
  // rate is based on it.
  report.seconds = std::chrono::duration<double>(Clock::now() - started).count();

  std::vector<double> latencies;
  for (int c = 0; c < plan.clients; ++c) {
    const ClientTally& tally = tallies[c];
    report.calls += tally.calls;
    report.unavailable += tally.unavailable;
    // Checked before the sum is updated, so the text comes from the lowest-numbered client that
    // had an error.
    if (tally.otherErrors > 0 && report.otherErrors == 0) report.firstError = tally.firstError;
    report.otherErrors += tally.otherErrors;
    if (tally.sawUnavailable && !tally.recovered) report.recovered = false;
    // Adds up the clients that share a player. It also creates an entry for a player who spent
    // nothing, and the audit walks this map to find its players.
    report.spentAcknowledged[playerOf[c]] += tally.spent;
    report.spendsUnanswered[playerOf[c]] += tally.spendsUnanswered;
    report.claimsAcknowledged[playerOf[c]] += tally.claims;
    report.claimsUnanswered[playerOf[c]] += tally.claimsUnanswered;
    report.offerPaidAcknowledged[playerOf[c]] += tally.offerPaid;
    report.offerClaimsPaid[playerOf[c]] += tally.offerClaimsPaid;
    report.offerClaimsUnanswered[playerOf[c]] += tally.offerClaimsUnanswered;
    latencies.insert(latencies.end(), tally.latencies.begin(), tally.latencies.end());
  }
  std::sort(latencies.begin(), latencies.end());
  report.p50Millis = Percentile(latencies, 0.50);
  report.p99Millis = Percentile(latencies, 0.99);
  report.p999Millis = Percentile(latencies, 0.999);
  return report;
}

// Run it once the clients have stopped. Balances and ledger sums are checked for every wallet in
// the database, while the checks against the report cover just that load's players.
std::vector<std::string> AuditWallets(backend::Store& store, const LoadReport& report) {
  std::vector<std::string> problems;
  backend::ConnectionPool::Lease db = store.Pool().Acquire();
  std::map<std::string, std::int64_t> balances;
  for (const backend::SqlRow& row : db->Execute("SELECT player_id, quib_credits FROM wallets")) {
    balances[row.Text(0)] = row.Int(1);
    if (row.Int(1) < 0) problems.push_back(row.Text(0) + ": a negative balance " + std::to_string(row.Int(1)));
  }
  std::map<std::string, std::int64_t> sums;
  std::map<std::string, std::int64_t> spent;
  std::map<std::string, std::int64_t> claims;
  std::map<std::string, std::int64_t> offerPayments;
  // The offer can be paid through either function, and both ledger reasons count towards the one
  // payment allowed.
  const std::string offerReasons[] = {std::string("ClaimOfferReward:") + kOffer,
                                      std::string("CompleteOfferWallAction:") + kOffer};
  for (const backend::SqlRow& row : db->Execute("SELECT player_id, change, reason FROM wallet_ledger")) {
    if (row.Text(2) == offerReasons[0] || row.Text(2) == offerReasons[1]) {
      offerPayments[row.Text(0)] += 1;
      if (row.Int(1) != kOfferReward) {
        problems.push_back(row.Text(0) + ": an offer reward paid " + std::to_string(row.Int(1)));
      }
    }
    sums[row.Text(0)] += row.Int(1);
    // A spend is a negative change, so subtracting turns it into a positive total: a change of -25
    // adds 25.
    if (row.Text(2) == "SpendQuibs") spent[row.Text(0)] -= row.Int(1);
    if (row.Text(2) == std::string("ClaimQuestReward:") + kQuest) {
      claims[row.Text(0)] += 1;
      if (row.Int(1) != kQuestReward) problems.push_back(row.Text(0) + ": a claim paid " + std::to_string(row.Int(1)));
    }
  }
  for (const auto& [player, balance] : balances) {
    // A wallet without ledger rows gets a sum of 0 here and passes only with a balance of 0.
    if (sums[player] != balance) {
      problems.push_back(player + ": the ledger sums to " + std::to_string(sums[player]) + ", the balance is " +
                         std::to_string(balance));
    }
  }
  // The report's maps are const, so `[]` cannot be used on them; a missing player counts as 0.
  auto lookup = [](const std::map<std::string, std::int64_t>& values, const std::string& key) {
    const auto found = values.find(key);
    return found == values.end() ? std::int64_t{0} : found->second;
  };
  std::map<std::string, bool> offerClaimed;
  for (const backend::SqlRow& row :
       db->Execute("SELECT player_id, completed, claimed, paid_reward FROM offer_states WHERE offer_id = $1",
                   std::array<backend::SqlValue, 1>{std::string(kOffer)})) {
    const bool claimed = row.Int(2) != 0;
    offerClaimed[row.Text(0)] = claimed;
    // An offer marked as claimed must also be confirmed by its provider and hold the exact reward.
    if (claimed && (row.Int(1) == 0 || row.Int(3) != kOfferReward)) {
      problems.push_back(row.Text(0) + ": the offer is marked paid " + std::to_string(row.Int(3)) +
                         (row.Int(1) == 0 ? " without its provider's confirmation" : ""));
    }
  }
  for (const auto& [player, acknowledged] : report.spentAcknowledged) {
    const std::int64_t lost = lookup(report.spendsUnanswered, player);
    const std::int64_t taken = lookup(spent, player);
    // With 100 acknowledged and 30 unanswered, the ledger may hold 100 to 130. Less means an
    // acknowledged spend is missing, more means one that no client made.
    if (taken < acknowledged || taken > acknowledged + lost) {
      problems.push_back(player + ": the ledger holds " + std::to_string(taken) +
                         " Quibs spent, the clients were told " + std::to_string(acknowledged) + " and " +
                         std::to_string(lost) + " went unanswered");
    }
    const std::int64_t paid = lookup(claims, player);
    const std::int64_t told = lookup(report.claimsAcknowledged, player);
    // One payment with no acknowledgement is accepted only if a claim went unanswered; an
    // acknowledgement without a payment is a problem in any case.
    if (paid > 1 || told > 1 || paid < told || paid > told + lookup(report.claimsUnanswered, player)) {
      problems.push_back(player + ": the one-time quest was paid " + std::to_string(paid) + " times, acknowledged " +
                         std::to_string(told) + " times");
    }
    const std::int64_t offerPaid = lookup(offerPayments, player);
    const std::int64_t offerTold = lookup(report.offerPaidAcknowledged, player);
    const std::int64_t offerClaimsPaid = lookup(report.offerClaimsPaid, player);
    const bool offerLost = lookup(report.offerClaimsUnanswered, player) > 0;
    // `offerTold` has no upper limit because a completed offer repeats its reward, while a second
    // claim told it was paid is a problem.
    if (offerPaid > 1 || offerClaimsPaid > 1 || (offerTold > 0 && offerPaid == 0) ||
        (offerPaid == 1 && offerTold == 0 && !offerLost)) {
      problems.push_back(player + ": the offer's reward was paid " + std::to_string(offerPaid) +
                         " times, acknowledged " + std::to_string(offerTold) + " times (" +
                         std::to_string(offerClaimsPaid) + " by a claim)");
    }
    // A player without an offer row reads as false here, which agrees with zero payments.
    if (offerClaimed[player] != (offerPaid == 1)) {
      problems.push_back(player + ": the offer's state says " + (offerClaimed[player] ? "paid" : "unpaid") +
                         ", the ledger holds " + std::to_string(offerPaid) + " payments");
    }
  }
  return problems;
}

}  // namespace backend_testing
