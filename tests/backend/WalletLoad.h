#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "backend/store/Store.h"

namespace backend_testing {

/// Concurrent players of the game's money functions, over loopback HTTP to one or more servers on one database:
/// every client spends, enters an instant lottery, claims a one-time quest, claims an offer's reward (which its
/// provider confirms over the servers' postback route, as a provider would, now and then) and reads its wallet, at
/// random, as fast as the servers answer. Several clients play as each player, so one wallet is changed from many
/// connections (and servers) at once. A call that gets no answer or a `ServiceUnavailable` answer is counted and tried
/// again after a short pause, as the game does once it is back online.
///
/// With `callsPerSecond` the load is paced instead: the clients together offer that rate, each client its share on
/// a fixed schedule of its own, and a call's latency counts from the time it was due, so an answer that makes the
/// client's next calls late is counted in those calls too.
struct LoadPlan {
  std::vector<int> ports;  // the clients are spread over these servers, round robin
  int clients = 16;
  int clientsPerPlayer = 4;
  std::chrono::milliseconds duration{2000};
  /// The rate all clients together offer; 0 sends each call as soon as the last one is answered.
  double callsPerSecond = 0;
  /// What each player's wallet holds before the load ("LoadGrant" in the ledger).
  std::int64_t grant = 200;
};

/// The secret the load's servers must take the offer providers' postbacks with (`ServerProcess`).
inline constexpr const char* kLoadPostbackSecret = "load-postback-secret";

/// What the clients saw.
struct LoadReport {
  std::int64_t calls = 0;        // answered server-function calls, of any outcome (postbacks are not counted)
  std::int64_t unavailable = 0;  // calls with no answer or answered `ServiceUnavailable`
  std::int64_t otherErrors = 0;  // any other failed answer (never expected)
  std::string firstError;
  double seconds = 0;
  double p50Millis = 0;
  double p99Millis = 0;
  double p999Millis = 0;
  /// False when a client that met an unavailable service never got a successful answer afterwards.
  bool recovered = true;
  /// Per player id: Quibs acknowledged as spent and Quibs of spends whose outcome is unknown (no answer, or
  /// `ServiceUnavailable`); one-time claims acknowledged and claims whose outcome is unknown.
  std::map<std::string, std::int64_t> spentAcknowledged;
  std::map<std::string, std::int64_t> spendsUnanswered;
  std::map<std::string, std::int64_t> claimsAcknowledged;
  std::map<std::string, std::int64_t> claimsUnanswered;
  /// Per player id: the offer's payments acknowledged ("ClaimOfferReward" paid, or "CompleteOfferWallAction"
  /// answering the reward), the "ClaimOfferReward" answers that said paid, and offer claims whose outcome is unknown.
  std::map<std::string, std::int64_t> offerPaidAcknowledged;
  std::map<std::string, std::int64_t> offerClaimsPaid;
  std::map<std::string, std::int64_t> offerClaimsUnanswered;

  double CallsPerSecond() const { return seconds > 0 ? static_cast<double>(calls) / seconds : 0; }
};

/// Sets the title data the load plays with (an instant lottery "load-wheel", a one-time quest "load-once" and an
/// offer "load-offer") on `store`'s database, before the servers start.
void PrepareLoadContent(backend::Store& store);

/// Logs the clients in (one account per player), grants each wallet `plan.grant`, then runs the load for
/// `plan.duration`. `during` runs on its own thread while the load runs (to kill a server, say) and may be empty.
LoadReport RunLoad(const LoadPlan& plan, backend::Store& store, const std::function<void()>& during = {});

/// Every way the store breaks the money promises after `report`'s load: a wallet whose ledger does not sum to its
/// balance, a negative balance, an acknowledged spend that is missing or a spend that nobody made, a one-time
/// claim or offer reward paid twice or paid without being acknowledged (allowing for answers that were lost), an
/// acknowledged offer reward that is missing, an offer's state that disagrees with its payments. Empty when sound.
std::vector<std::string> AuditWallets(backend::Store& store, const LoadReport& report);

}  // namespace backend_testing
