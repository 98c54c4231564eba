#pragma once

#include <cstdint>
#include <string>

#include "backend/offers/OfferCatalogue.h"
#include "backend/service/FunctionRegistry.h"

namespace backend {

class Store;

/// Adds the offer-wall functions, configured from the offer catalogue of the title data "OfferWallConfig" (no offers
/// when it is missing; a catalogue that does not pass `OfferCatalogue::FromTitleData` fails every one of them). An
/// offer counts as completed only once its provider has confirmed it (`ConfirmOfferCompletion`); its reward is paid
/// once, either by "ClaimOfferReward" or by "CompleteOfferWallAction", with the wallet locked first and a ledger row,
/// in the transaction that decides it. The answers (an offer's state is {id, titleId, completed, claimed,
/// startTimestamp, deleted}):
/// - "GetOfferWalls" → {offers: [{config, data}]}, every catalogue offer with the player's state, in catalogue order;
/// - "AcceptOffer" {offerId, titleId} → {error, code, offer}: 200 with the offer accepted now (an accepted one stays as
///   it was), 404 for an offer not in the catalogue, 409 for a removed or completed one;
/// - "DeleteOffer" {offerId, titleId} → {error, code, offer}: 200 with the offer removed, 404 as above;
/// - "ClaimOfferReward" {offerId, titleId} → {error, code, wallet, offer}: 200 with the reward paid, 400 before its
///   provider confirmed it, 404 as above, 409 when already paid;
/// - "CompleteOfferWallAction" {offerId} → {code, error, reward}: 200 with the reward paid, or, for an offer already
///   paid, the reward it was paid and no new payment; 404 for an offer not in the catalogue, 409 before its provider
///   confirmed it.
void AddOfferFunctions(FunctionRegistry& functions);

/// The offer catalogue of the title data; empty when there is none. Throws `FunctionError` when it does not read.
OfferCatalogue ReadOfferCatalogue(Store& store);

/// What a provider's confirmation did: an HTTP status for the provider and a message.
struct OfferConfirmation {
  int status = 200;
  std::string message;
};

/// Records that the provider of offer `offerId` confirmed the player `playerId` did it: 200 when recorded (also
/// again, for a provider that resends), 404 for no such offer or player, 409 when the player's accepted offer ran
/// out of time first, 503 while the catalogue does not read. Throws `StoreError` when the database fails.
OfferConfirmation ConfirmOfferCompletion(Store& store, const std::string& playerId, const std::string& offerId,
                                         std::int64_t nowMillis);

}  // namespace backend
