/*
 * Runs a periodic number raffle: players register tickets for the next raffle, and once it has
 * ended they claim the rewards. Tickets, shared draws and claims live in three tables, and a
 * ticket whose raffle has passed without a claim row is what marks a raffle as waiting.
 * Registering and claiming each run in one transaction that locks the player's wallet first. Both
 * answer with the same raffle state that the plain query returns, and an ended raffle has to be
 * claimed before new tickets are taken.
 */
#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backend/functions/FunctionParameter.h"
#include "backend/functions/LotteryFunctions.h"
#include "backend/functions/SecureDraw.h"
#include "backend/functions/WalletLedger.h"
#include "backend/store/Store.h"

namespace backend {
namespace {

// Raffle n is drawn at n periods after the Unix epoch, so every server and every player agree on the schedule.
struct Raffle {
  std::int64_t id = 0;
  std::int64_t at = 0;  // Unix seconds
};

Raffle UpcomingRaffle(const DailyRaffleRule& rule, std::int64_t nowSeconds) {
  // The result lies strictly after now. With a period of 3600, second 7199 gives raffle 2 at 7200,
  // while second 7200 gives raffle 3 at 10800, just when raffle 2 becomes claimable. The period
  // must not be zero.
  const std::int64_t id = nowSeconds / rule.PeriodSeconds() + 1;
  return Raffle{id, id * rule.PeriodSeconds()};
}

// The oldest raffle of the player's tickets that has been drawn and not claimed yet.
std::optional<Raffle> RaffleToClaim(Connection& db, const std::string& playerId, std::int64_t nowSeconds) {
  // The time stored with the ticket decides, not the current rule, so a changed period does not
  // move tickets already registered. One row is enough, since a raffle's tickets are claimed
  // together.
  const SqlRows rows = db.Execute(
      "SELECT t.raffle_id, t.raffle_at FROM raffle_tickets t WHERE t.player_id = $1 AND t.raffle_at <= $2 AND NOT "
      "EXISTS (SELECT 1 FROM raffle_claims c WHERE c.player_id = t.player_id AND c.raffle_id = t.raffle_id) "
      "ORDER BY t.raffle_id LIMIT 1",
      std::array<SqlValue, 2>{playerId, nowSeconds});
  if (rows.empty()) return std::nullopt;
  return Raffle{rows.front().Int(0), rows.front().Int(1)};
}

engine::Json Tickets(Connection& db, const std::string& playerId, std::int64_t raffleId) {
  engine::Json tickets = engine::Json::array();
  for (const SqlRow& row : db.Execute("SELECT ticket_id, numbers FROM raffle_tickets WHERE player_id = $1 AND "
                                      "raffle_id = $2 ORDER BY ticket_id",
                                      std::array<SqlValue, 2>{playerId, raffleId})) {
    tickets.push_back(engine::Json{{"id", row.Int(0)}, {"numbers", engine::Json::parse(row.Text(1))}});
  }
  return tickets;
}

// The player's raffle state: an ended raffle that waits for its claim comes first, else the next one.
engine::Json RaffleData(Connection& db, const std::string& playerId, const DailyRaffleRule& rule,
                        std::int64_t nowSeconds) {
  // While a claim is waiting, the "next" fields of the answer carry the ended raffle's id and
  // time, along with the tickets held for it.
  const std::optional<Raffle> toClaim = RaffleToClaim(db, playerId, nowSeconds);
  const Raffle raffle = toClaim.value_or(UpcomingRaffle(rule, nowSeconds));
  engine::Json history = engine::Json::array();
  const SqlRows claims =
      db.Execute("SELECT history FROM raffle_claims WHERE player_id = $1 ORDER BY raffle_id DESC LIMIT $2",
                 std::array<SqlValue, 2>{playerId, rule.historySize});
  // The query takes the newest claims, and walking them backwards puts the oldest first. With
  // claims 3, 5, 8, 9 and a history size of 3, it returns 9, 8, 5 and the answer lists 5, 8, 9.
  for (auto row = claims.rbegin(); row != claims.rend(); ++row) history.push_back(engine::Json::parse(row->Text(0)));
  return engine::Json{
      {"nextRaffleId", raffle.id},        {"tickets", Tickets(db, playerId, raffle.id)}, {"raffleHistory", history},
      {"nextRaffleTimestamp", raffle.at}, {"rewardIsReady", toClaim.has_value()},        {"now", nowSeconds}};
}

// The chosen numbers of a ticket, when the raffle takes them: the set count of distinct numbers in range.
std::optional<std::vector<std::int64_t>> TicketNumbers(const engine::Json& ticket, const DailyRaffleRule& rule) {
  const auto found = ticket.find("numbers");
  if (found == ticket.end() || !found->is_array()) return std::nullopt;
  std::vector<std::int64_t> numbers;
  for (const engine::Json& number : *found) {
    if (!number.is_number_integer()) return std::nullopt;
    const std::int64_t value = number.get<std::int64_t>();
    // Unsigned values too large for the signed type turn negative in the conversion, so the lower
    // bound rejects them as well.
    if (value < 1 || value > rule.totalNumbers) return std::nullopt;
    numbers.push_back(value);
  }
  if (static_cast<std::int64_t>(numbers.size()) != rule.numbersToPick) return std::nullopt;
  // The set drops repeats, so a smaller size means a number was picked twice. The ticket itself
  // keeps the player's order.
  if (std::set<std::int64_t>(numbers.begin(), numbers.end()).size() != numbers.size()) return std::nullopt;
  return numbers;
}

// The raffle's drawn numbers, drawn by the first claim that needs them: every player of a raffle shares one draw.
engine::Json DrawnNumbers(Connection& db, const DailyRaffleRule& rule, const Raffle& raffle) {
  // Shuffles just the front of the pool, so no number can come up twice. With 5 numbers and 2 to
  // pick, offset 3 turns 1 2 3 4 5 into 4 2 3 1 5, then offset 0 keeps the 2, and the sorted draw
  // is 2, 4. `numbersToPick` must not exceed `totalNumbers`, or the loop runs past the pool.
  std::vector<std::int64_t> pool(static_cast<std::size_t>(rule.totalNumbers));
  std::iota(pool.begin(), pool.end(), 1);
  for (std::size_t i = 0; i < static_cast<std::size_t>(rule.numbersToPick); ++i) {
    std::swap(pool[i], pool[i + SecureUniform(pool.size() - i)]);
  }
  std::vector<std::int64_t> drawn(pool.begin(), pool.begin() + rule.numbersToPick);
  std::sort(drawn.begin(), drawn.end());
  // Each call draws a candidate, but the first row stored for a raffle stays. Reading the row
  // back, instead of returning `drawn`, is what gives a later claim the same numbers.
  db.Execute(
      "INSERT INTO raffle_draws (raffle_id, numbers, raffle_at) VALUES ($1, $2, $3) ON CONFLICT (raffle_id) "
      "DO NOTHING",
      std::array<SqlValue, 3>{raffle.id, engine::Json(drawn).dump(), raffle.at});
  const SqlRows rows =
      db.Execute("SELECT numbers FROM raffle_draws WHERE raffle_id = $1", std::array<SqlValue, 1>{raffle.id});
  return engine::Json::parse(rows.front().Text(0));
}

// Fills the "raffle" field when nothing is claimed. `UpcomingRaffle` starts at 1 for times from
// the epoch on, so id 0 cannot be mistaken for one of its raffles.
engine::Json NoRaffle() { return engine::Json{{"id", 0}, {"numbers", engine::Json::array()}, {"timestamp", 0}}; }

// Adds one ticket to the upcoming raffle. Bad numbers answer 400 and a raffle state that forbids
// the ticket answers 409; a parameter that is no object throws before the transaction opens.
engine::Json Register(FunctionContext& context, const engine::Json& parameter) {
  const engine::Json ticket = ParameterObject(parameter, "RegisterDailyLottery");
  const DailyRaffleRule rule = ReadLotteryRules(context.store).dailyLottery;
  const std::int64_t now = context.nowMillis / 1000;
  return InTransaction(context.store.Pool(), [&](Connection& db) {
    LockWallet(db, context.playerId);  // one change of the player's tickets at a time
    // Reads the raffle state at the moment it is called, so the final success answer, made after
    // the insert, already lists the new ticket.
    auto answer = [&](int code, const std::string& error) {
      return engine::Json{{"code", code}, {"error", error}, {"data", RaffleData(db, context.playerId, rule, now)}};
    };
    const std::optional<std::vector<std::int64_t>> numbers = TicketNumbers(ticket, rule);
    if (!numbers) {
      return answer(400, "A ticket holds " + std::to_string(rule.numbersToPick) + " different numbers from 1 to " +
                             std::to_string(rule.totalNumbers));
    }
    if (RaffleToClaim(db, context.playerId, now)) return answer(409, "Claim the ended raffle first");
    const Raffle raffle = UpcomingRaffle(rule, now);
    // The count also gives the next ticket id: with 2 tickets held, the new one is 3. This relies
    // on the wallet lock, since two registrations counting at once would pick the same id.
    const std::int64_t held = static_cast<std::int64_t>(Tickets(db, context.playerId, raffle.id).size());
    if (held >= rule.maximumTickets) return answer(409, "This raffle takes no more tickets");
    db.Execute(
        "INSERT INTO raffle_tickets (player_id, raffle_id, ticket_id, numbers, raffle_at, created_at) VALUES "
        "($1, $2, $3, $4, $5, $6)",
        std::array<SqlValue, 6>{context.playerId, raffle.id, held + 1, engine::Json(*numbers).dump(), raffle.at,
                                context.nowMillis});
    return answer(200, "");
  });
}

// Settles one ended raffle per call, the oldest first, and pays all its tickets together. A player
// with several ended raffles calls again for each.
engine::Json Claim(FunctionContext& context, const LotteryFunctionSettings& settings) {
  const DailyRaffleRule rule = ReadLotteryRules(context.store).dailyLottery;
  const std::int64_t now = context.nowMillis / 1000;
  return InTransaction(context.store.Pool(), [&](Connection& db) {
    // Locking comes before the search for a raffle. A second claim sent at the same time then
    // finds the first one's claim row and cannot be paid for the same raffle.
    LockedWallet wallet = LockWallet(db, context.playerId);
    const std::optional<Raffle> raffle = RaffleToClaim(db, context.playerId, now);
    if (!raffle) {
      // With nothing left to claim, a recent claim is taken to be repeated and its stored answer
      // is returned unchanged. With a window of 10000 ms, a call at 50000 matches claims made from
      // 40001 to 50000.
      const SqlRows recent = db.Execute(
          "SELECT answer FROM raffle_claims WHERE player_id = $1 AND claimed_at <= $2 AND claimed_at > $3 ORDER BY "
          "claimed_at DESC LIMIT 1",
          std::array<SqlValue, 3>{context.playerId, context.nowMillis,
                                  context.nowMillis - settings.repeatWindowMillis});
      if (!recent.empty()) return engine::Json::parse(recent.front().Text(0));
      return engine::Json{{"code", 404},
                          {"error", "No ended raffle waits to be claimed"},
                          {"data", RaffleData(db, context.playerId, rule, now)},
                          {"totalReward", 0},
                          {"ticketResults", engine::Json::array()},
                          {"raffle", NoRaffle()},
                          {"wallet", WalletJson(wallet)}};
    }
    const engine::Json drawn = DrawnNumbers(db, rule, *raffle);
    const std::set<std::int64_t> winning(drawn.begin(), drawn.end());
    engine::Json results = engine::Json::array();
    std::int64_t total = 0;
    for (const engine::Json& ticket : Tickets(db, context.playerId, raffle->id)) {
      std::int64_t guessed = 0;
      // Adds 1 for each winning number. With 2, 4, 9 drawn, a ticket of 2, 5, 9 has guessed 2;
      // ticket numbers are distinct, so none counts twice.
      for (const engine::Json& number : ticket["numbers"]) guessed += winning.count(number.get<std::int64_t>());
      const std::int64_t reward = rule.RewardFor(guessed);
      total += reward;
      results.push_back(engine::Json{{"ticket", ticket}, {"numbersGuessed", guessed}, {"reward", reward}});
    }
    ChangeBalance(db, context.playerId, wallet, total, "ClaimDailyLotteryReward:" + std::to_string(raffle->id),
                  context.nowMillis);
    const engine::Json drawnRaffle{{"id", raffle->id}, {"numbers", drawn}, {"timestamp", raffle->at}};
    const engine::Json history{{"id", raffle->id}, {"ticketResults", results}, {"raffle", drawnRaffle}};
    // The claim row first, so the data of the answer already count this raffle as claimed.
    db.Execute(
        "INSERT INTO raffle_claims (player_id, raffle_id, total_reward, history, answer, claimed_at) VALUES "
        "($1, $2, $3, $4, '', $5)",
        std::array<SqlValue, 5>{context.playerId, raffle->id, total, history.dump(), context.nowMillis});
    const engine::Json answer{{"code", 200},
                              {"error", ""},
                              {"data", RaffleData(db, context.playerId, rule, now)},
                              {"totalReward", total},
                              {"ticketResults", results},
                              {"raffle", drawnRaffle},
                              {"wallet", WalletJson(wallet)}};
    // The answer includes state that depends on the claim row, so it can be stored only after the
    // insert, which left the column blank. Both statements belong to one transaction, so they
    // commit together.
    db.Execute("UPDATE raffle_claims SET answer = $3 WHERE player_id = $1 AND raffle_id = $2",
               std::array<SqlValue, 3>{context.playerId, raffle->id, answer.dump()});
    return answer;
  });
}

}  // namespace

void AddDailyRaffleFunctions(FunctionRegistry& functions, const LotteryFunctionSettings& settings) {
  functions.Add("GetDailyLotteryData", [](FunctionContext& context, const engine::Json&) {
    // The wheel waits for this answer, so settings that do not read fall back to the default raffle here.
    DailyRaffleRule rule;
    // A failed read leaves `rule` at its defaults. Registering and claiming have no such fallback:
    // there the same error ends the call before any ticket or balance changes.
    try {
      rule = ReadLotteryRules(context.store).dailyLottery;
    } catch (const FunctionError&) {
    }
    ConnectionPool::Lease db = context.store.Pool().Acquire();
    return RaffleData(*db, context.playerId, rule, context.nowMillis / 1000);
  });
  functions.Add("RegisterDailyLottery",
                [](FunctionContext& context, const engine::Json& parameter) { return Register(context, parameter); });
  // The settings are captured by copy, because the registered function can outlive the reference
  // passed in.
  functions.Add("ClaimDailyLotteryReward",
                [settings](FunctionContext& context, const engine::Json&) { return Claim(context, settings); });
}

}  // namespace backend
