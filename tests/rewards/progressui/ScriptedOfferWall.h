/*
 * Stands in for the in-app offer wall, with its answers held in public fields that a test sets
 * through `current`. A fetch only reports success or failure; the offers themselves are then read
 * with `GetOffers`. Accepting and claiming are refused and deleting changes nothing, so the list
 * and the shared status change only when the test changes them.
 */
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "core/interfaces/ICustomOfferWall.h"
#include "core/modules/Module.h"
#include "core/promises/Error.h"
#include "core/promises/Promise.h"

namespace rewards_tests {

/// An in-app offer wall whose fetch answers as the test says: with the offers given, or with an error.
class ScriptedOfferWall : public Corvane::Core::Module, public Corvane::Core::ICustomOfferWall {
 public:
  ScriptedOfferWall() { current = this; }
  // Clears the pointer only if it still names this wall, so a newer instance stays reachable when
  // an older one is destroyed later.
  ~ScriptedOfferWall() override {
    if (current == this) current = nullptr;
  }

  // Returns a copy of the list, whatever the last fetch answered.
  std::vector<Corvane::SharedData::OfferData> GetOffers() override { return offers; }
  Corvane::Core::Ref<Corvane::Core::IPromise<>> FetchOffersData() override {
    // Counted before the outcome is chosen, so failed fetches are included.
    ++fetches;
    if (failFetch) return Corvane::Core::Promise<>::Rejected(Corvane::Core::MakeError("NoInternet"));
    return Corvane::Core::Promise<>::Resolved();
  }
  Corvane::Core::Ref<Corvane::Core::IPromise<Corvane::SharedData::OfferData>> AcceptOffer(
      const Corvane::SharedData::Offer&) override {
    return Corvane::Core::Promise<Corvane::SharedData::OfferData>::Rejected(Corvane::Core::MakeError("unused"));
  }
  std::chrono::seconds GetTimeLeft(const Corvane::SharedData::OfferData&) override { return std::chrono::hours(1); }
  Corvane::SharedData::OfferStatus GetStatus(const Corvane::SharedData::OfferData&) override { return status; }
  Corvane::Core::Ref<Corvane::Core::IPromise<>> DeleteOffer(const Corvane::SharedData::Offer&) override {
    return Corvane::Core::Promise<>::Resolved();
  }
  Corvane::Core::Ref<Corvane::Core::IPromise<std::pair<Corvane::Core::Wallet, Corvane::SharedData::OfferData>>>
  ClaimOfferReward(const Corvane::SharedData::Offer&) override {
    return Corvane::Core::Promise<std::pair<Corvane::Core::Wallet, Corvane::SharedData::OfferData>>::Rejected(
        Corvane::Core::MakeError("unused"));
  }

  /// Adds an offer that the next fetch lists, with two hours to complete it.
  void AddOffer(std::string id, std::string title, std::string description = {}) {
    Corvane::SharedData::OfferData offer;
    // The id goes into both halves of the offer, so that the configuration and the record belong
    // together.
    offer.config.id = offer.data.id = std::move(id);
    // Every offer shares this title id; the texts that tell offers apart are in `title` and
    // `desc`.
    offer.config.titleId = offer.data.titleId = "title";
    offer.config.title = std::move(title);
    offer.config.reward = 40;
    offer.config.hoursLimit = 2;
    offer.config.desc = std::move(description);
    offers.push_back(std::move(offer));
  }

  static inline ScriptedOfferWall* current = nullptr;
  std::vector<Corvane::SharedData::OfferData> offers;
  /// The status of every offer.
  Corvane::SharedData::OfferStatus status = Corvane::SharedData::OfferStatus::Available;
  // Read at each fetch, so a test can switch between failure and success without a new wall.
  bool failFetch = false;
  int fetches = 0;
};

}  // namespace rewards_tests
