/*
 * Moves a player's offers through their stored states and pays each one once. AcceptOffer records
 * the start, ConfirmOfferCompletion marks the offer completed, and then ClaimOfferReward or
 * CompleteOfferWallAction pays it; DeleteOffer only sets a flag. The writing functions share one
 * pattern: read the catalogue, open a transaction, lock the wallet, read the state row, decide,
 * save. Taking the lock before that read keeps two calls for the same player from deciding on the
 * same old state. Refusals come back as answers with a code, while a catalogue that does not read
 * leaves the registered functions as FunctionError.
 */
#include "backend/functions/OfferFunctions.h"

#include <array>
#include <map>
#include <stdexcept>

#include "backend/functions/FunctionParameter.h"
#include "backend/functions/WalletLedger.h"
#include "backend/store/Store.h"

namespace backend {
namespace {

constexpr const char* kConfigKey = "OfferWallConfig";

// One player's state of one offer, as stored; `paidReward` is what its payment paid.
struct OfferState {
  std::int64_t startTimestamp = 0;  // Unix seconds
  bool completed = false;
  // Shared by both paying functions, so a payment through one blocks the other.
  bool claimed = false;
  bool deleted = false;
  std::int64_t paidReward = 0;
};

OfferState ReadState(Connection& db, const std::string& playerId, const std::string& offerId) {
  const SqlRows rows = db.Execute(
      "SELECT start_timestamp, completed, claimed, deleted, paid_reward FROM offer_states WHERE player_id = $1 AND "
      "offer_id = $2",
      std::array<SqlValue, 2>{playerId, offerId});
  OfferState state;
  // A player has no row for an offer until the first save, so a missing row reads as the default
  // state: not accepted, not completed, not paid.
  if (rows.empty()) return state;
  const SqlRow& row = rows.front();
  // The indexes follow the column order of the SELECT, so both have to change together.
  state.startTimestamp = row.Int(0);
  state.completed = row.Int(1) != 0;
  state.claimed = row.Int(2) != 0;
  state.deleted = row.Int(3) != 0;
  state.paidReward = row.Int(4);
  return state;
}

// Writes the whole row, inserting it or replacing every state column. The caller must pass a state
// read under the same wallet lock, or the write could undo a change made in between.
void SaveState(Connection& db, const std::string& playerId, const std::string& offerId, const OfferState& state,
               std::int64_t nowMillis) {
  db.Execute(
      "INSERT INTO offer_states (player_id, offer_id, start_timestamp, completed, claimed, deleted, paid_reward, "
      "updated_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT (player_id, offer_id) DO UPDATE SET "
      "start_timestamp = excluded.start_timestamp, completed = excluded.completed, claimed = excluded.claimed, "
      "deleted = excluded.deleted, paid_reward = excluded.paid_reward, updated_at = excluded.updated_at",
      std::array<SqlValue, 8>{playerId, offerId, state.startTimestamp, std::int64_t{state.completed},
                              std::int64_t{state.claimed}, std::int64_t{state.deleted}, state.paidReward, nowMillis});
}

engine::Json StateJson(const CatalogueOffer& offer, const OfferState& state) {
  return engine::Json{{"id", offer.id},
                      {"titleId", offer.titleId},
                      {"completed", state.completed},
                      {"claimed", state.claimed},
                      {"startTimestamp", state.startTimestamp},
                      {"deleted", state.deleted}};
}

engine::Json OfferJson(const CatalogueOffer& offer) {
  return engine::Json{{"title", offer.title},           {"id", offer.id},         {"titleId", offer.titleId},
                      {"hoursLimit", offer.hoursLimit}, {"reward", offer.reward}, {"iconUrl", offer.iconUrl},
                      {"storeUrl", offer.storeUrl},     {"desc", offer.desc}};
}

// An accepted offer with a time limit runs out when the limit has passed since it was accepted.
bool RanOut(const CatalogueOffer& offer, const OfferState& state, std::int64_t nowSeconds) {
  // A start of 0 means not accepted and a limit of 0 or less means no limit, so neither runs out.
  // With a 24-hour limit, 86,400 seconds, an offer accepted at 1,000,000 is still open at
  // 1,086,399 and has run out at 1,086,400.
  return state.startTimestamp != 0 && offer.hoursLimit > 0 &&
         nowSeconds - state.startTimestamp >= offer.hoursLimit * 3600;
}

// The catalogue offer a request names by {offerId, titleId}; null when the catalogue has no such pair.
const CatalogueOffer* NamedOffer(const OfferCatalogue& catalogue, const engine::Json& args, const std::string& function,
                                 std::string& offerId) {
  // Filled before the lookup, so the caller can name the offer in its 404 even when null comes
  // back.
  offerId = TextField(args, "offerId", function);
  const std::string titleId = TextField(args, "titleId", function);
  const CatalogueOffer* offer = catalogue.Find(offerId);
  return offer != nullptr && offer->titleId == titleId ? offer : nullptr;
}

engine::Json NoSuchOffer(const std::string& offerId) {
  return engine::Json{{"error", "There is no offer '" + offerId + "'"},
                      {"code", 404},
                      {"offer", engine::Json{{"id", offerId}, {"titleId", ""}}}};
}

engine::Json StateAnswer(int code, const std::string& error, const CatalogueOffer& offer, const OfferState& state) {
  return engine::Json{{"error", error}, {"code", code}, {"offer", StateJson(offer, state)}};
}

engine::Json Accept(FunctionContext& context, const engine::Json& parameter) {
  const engine::Json args = ParameterObject(parameter, "AcceptOffer");
  const OfferCatalogue catalogue = ReadOfferCatalogue(context.store);
  std::string offerId;
  const CatalogueOffer* offer = NamedOffer(catalogue, args, "AcceptOffer", offerId);
  if (!offer) return NoSuchOffer(offerId);
  return InTransaction(context.store.Pool(), [&](Connection& db) {
    LockWallet(db, context.playerId);
    OfferState state = ReadState(db, context.playerId, offer->id);
    if (state.deleted) return StateAnswer(409, "The offer '" + offer->id + "' was removed", *offer, state);
    if (state.completed) return StateAnswer(409, "The offer '" + offer->id + "' is already done", *offer, state);
    // Only the first acceptance sets the start. A repeat answers 200 with the old time, so asking
    // again cannot extend the limit.
    if (state.startTimestamp == 0) {
      state.startTimestamp = context.nowMillis / 1000;
      SaveState(db, context.playerId, offer->id, state, context.nowMillis);
    }
    return StateAnswer(200, "", *offer, state);
  });
}

engine::Json Delete(FunctionContext& context, const engine::Json& parameter) {
  const engine::Json args = ParameterObject(parameter, "DeleteOffer");
  const OfferCatalogue catalogue = ReadOfferCatalogue(context.store);
  std::string offerId;
  const CatalogueOffer* offer = NamedOffer(catalogue, args, "DeleteOffer", offerId);
  if (!offer) return NoSuchOffer(offerId);
  return InTransaction(context.store.Pool(), [&](Connection& db) {
    LockWallet(db, context.playerId);
    OfferState state = ReadState(db, context.playerId, offer->id);
    // A repeated removal writes nothing and still answers 200. The other fields stay as they were,
    // and the paying functions do not look at this flag, so a completed offer can still be paid
    // after its removal.
    if (!state.deleted) {
      state.deleted = true;
      SaveState(db, context.playerId, offer->id, state, context.nowMillis);
    }
    return StateAnswer(200, "", *offer, state);
  });
}

engine::Json Claim(FunctionContext& context, const engine::Json& parameter) {
  const engine::Json args = ParameterObject(parameter, "ClaimOfferReward");
  const OfferCatalogue catalogue = ReadOfferCatalogue(context.store);
  std::string offerId;
  const CatalogueOffer* offer = NamedOffer(catalogue, args, "ClaimOfferReward", offerId);
  // The transaction opens even for an unknown offer, because that answer carries the wallet too.
  return InTransaction(context.store.Pool(), [&](Connection& db) {
    LockedWallet wallet = LockWallet(db, context.playerId);
    engine::Json answer;
    if (!offer) {
      answer = NoSuchOffer(offerId);
    } else {
      OfferState state = ReadState(db, context.playerId, offer->id);
      // Claimed is tested first, since a paid offer is completed as well and would otherwise reach
      // the payment again.
      if (state.claimed) {
        answer = StateAnswer(409, "The reward of '" + offer->id + "' is already paid", *offer, state);
      } else if (!state.completed) {
        answer = StateAnswer(400, "The offer '" + offer->id + "' is not done yet", *offer, state);
      } else {
        state.claimed = true;
        // Keeps the amount of this payment, which CompleteOfferWallAction answers later even if
        // the catalogue reward has changed: paid 50, then raised to 80, a repeat still reports 50.
        state.paidReward = offer->reward;
        // The claimed flag and the balance change share this transaction, so a failure undoes both
        // and leaves the offer payable.
        SaveState(db, context.playerId, offer->id, state, context.nowMillis);
        ChangeBalance(db, context.playerId, wallet, offer->reward, "ClaimOfferReward:" + offer->id, context.nowMillis);
        answer = StateAnswer(200, "", *offer, state);
      }
    }
    answer["wallet"] = WalletJson(wallet);
    return answer;
  });
}

engine::Json CompleteAction(FunctionContext& context, const engine::Json& parameter) {
  const std::string offerId =
      TextField(ParameterObject(parameter, "CompleteOfferWallAction"), "offerId", "CompleteOfferWallAction");
  const OfferCatalogue catalogue = ReadOfferCatalogue(context.store);
  const CatalogueOffer* offer = catalogue.Find(offerId);
  auto answer = [](int code, const std::string& error, std::int64_t reward) {
    return engine::Json{{"code", code}, {"error", error}, {"reward", reward}};
  };
  if (!offer) return answer(404, "There is no offer '" + offerId + "'", 0);
  return InTransaction(context.store.Pool(), [&](Connection& db) {
    LockedWallet wallet = LockWallet(db, context.playerId);
    OfferState state = ReadState(db, context.playerId, offer->id);
    // A repeat succeeds with the stored amount, where ClaimOfferReward answers 409. This also
    // holds when the payment came through ClaimOfferReward.
    if (state.claimed) return answer(200, "", state.paidReward);
    if (!state.completed) {
      return answer(409, "The offer '" + offer->id + "' is not confirmed by its provider yet", 0);
    }
    state.claimed = true;
    state.paidReward = offer->reward;
    SaveState(db, context.playerId, offer->id, state, context.nowMillis);
    ChangeBalance(db, context.playerId, wallet, offer->reward, "CompleteOfferWallAction:" + offer->id,
                  context.nowMillis);
    return answer(200, "", state.paidReward);
  });
}

}  // namespace

OfferCatalogue ReadOfferCatalogue(Store& store) {
  const std::map<std::string, std::string> data = store.GetTitleData({kConfigKey});
  const auto found = data.find(kConfigKey);
  if (found == data.end()) return {};
  // Parse errors become FunctionError, the type ConfirmOfferCompletion catches to answer 503.
  try {
    return OfferCatalogue::FromTitleData(found->second);
  } catch (const std::invalid_argument& error) {
    throw FunctionError(error.what());
  }
}

void AddOfferFunctions(FunctionRegistry& functions) {
  // Reads without a transaction or wallet lock, one query per offer, so the list is not one
  // snapshot: a change made meanwhile may show in the later offers only.
  functions.Add("GetOfferWalls", [](FunctionContext& context, const engine::Json&) {
    const OfferCatalogue catalogue = ReadOfferCatalogue(context.store);
    ConnectionPool::Lease db = context.store.Pool().Acquire();
    engine::Json offers = engine::Json::array();
    for (const CatalogueOffer& offer : catalogue.offers) {
      offers.push_back(engine::Json{{"config", OfferJson(offer)},
                                    {"data", StateJson(offer, ReadState(*db, context.playerId, offer.id))}});
    }
    return engine::Json{{"offers", offers}};
  });
  functions.Add("AcceptOffer", Accept);
  functions.Add("DeleteOffer", Delete);
  functions.Add("ClaimOfferReward", Claim);
  functions.Add("CompleteOfferWallAction", CompleteAction);
}

OfferConfirmation ConfirmOfferCompletion(Store& store, const std::string& playerId, const std::string& offerId,
                                         std::int64_t nowMillis) {
  OfferCatalogue catalogue;
  try {
    catalogue = ReadOfferCatalogue(store);
  } catch (const FunctionError& error) {
    return {503, error.what()};
  }
  const CatalogueOffer* offer = catalogue.Find(offerId);
  if (!offer) return {404, "no such offer"};
  // The return type is spelled out because the braced returns below give the compiler nothing to
  // deduce it from.
  return InTransaction(store.Pool(), [&](Connection& db) -> OfferConfirmation {
    const SqlRows players =
        db.Execute("SELECT deleted_at FROM players WHERE id = $1", std::array<SqlValue, 1>{playerId});
    if (players.empty() || !players.front().IsNull(0)) return {404, "no such player"};
    LockWallet(db, playerId);
    OfferState state = ReadState(db, playerId, offer->id);
    // Tested before the time limit, so a provider that resends after the limit has passed still
    // gets 200 for a completion recorded in time.
    if (state.completed) return {200, "already confirmed"};
    // An offer not yet accepted has a start of 0 and cannot run out, so its confirmation is
    // recorded too.
    if (RanOut(*offer, state, nowMillis / 1000)) return {409, "the offer ran out of time before it was done"};
    state.completed = true;
    SaveState(db, playerId, offer->id, state, nowMillis);
    return {200, "confirmed"};
  });
}

}  // namespace backend
