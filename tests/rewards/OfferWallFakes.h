#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/events/StatefulEvent.h"
#include "core/interfaces/ICloudScriptManager.h"
#include "core/interfaces/IWalletManager.h"
#include "core/modules/Module.h"
#include "core/promises/Promise.h"
#include "core/shareddata/OfferData.h"
#include "engine/json/Json.h"
#include "engine/json/JsonUtility.h"

namespace rewards_tests {
/// Server functions the test answers by hand, in any order.
class HeldServerFunctions : public Corvane::Core::Module, public Corvane::Core::ICloudScriptManager {
 public:
  struct Call {
    std::string method;
    engine::Json args;
    bool logStreamEvent;
    const Corvane::Core::RecordType* type;
    Corvane::Core::Ref<Corvane::Core::Promise<RawResult>> promise;
  };
  using ICloudScriptManager::ExecuteCloudScript;
  Corvane::Core::Ref<Corvane::Core::IPromise<RawResult>> ExecuteCloudScript(const std::string& method,
                                                                            const engine::Json& args,
                                                                            const Corvane::Core::RecordType& type,
                                                                            bool logStreamEvent,
                                                                            bool executeLatestRevision) override {
    EXPECT_FALSE(executeLatestRevision);
    calls.push_back({method, args, logStreamEvent, &type, Corvane::Core::Promise<RawResult>::Create()});
    return calls.back().promise;
  }
  /// Answers the last call: with the code and, for OK, the result read as the call's record (none for a null one).
  void Answer(Corvane::Core::CloudScriptResponseCode code, const engine::Json& result = engine::Json::object()) {
    const Call& held = calls.back();
    const bool withRecord = code == Corvane::Core::CloudScriptResponseCode::OK && !result.is_null();
    held.promise->Resolve(RawResult(withRecord ? held.type->FromJson(result.dump()) : nullptr, code));
  }
  std::vector<Call> calls;
};

/// A wallet that only records the balances it is told.
class RecordingWallet : public Corvane::Core::Module, public Corvane::Core::IWalletManager {
 public:
  Corvane::Core::Ref<Corvane::Core::IPromise<>> Refresh() override { return Corvane::Core::Promise<>::Resolved(); }
  void ForceRefresh(std::int32_t amount) override { forced.push_back(amount); }
  Corvane::Core::IStatefulEvent<std::int32_t>& Credits() override { return credits; }
  std::string Country() const override { return {}; }
  std::vector<std::int32_t> forced;
  Corvane::Core::StatefulEvent<std::int32_t> credits{0};
};

/// An offer with its player state, as the server sends it.
inline Corvane::SharedData::OfferData MakeOffer(const std::string& id, std::int32_t hoursLimit = 0,
                                                std::int64_t startTimestamp = 0) {
  Corvane::SharedData::OfferData offer;
  offer.config.id = id;
  offer.config.titleId = "leaprun";
  offer.config.title = "Play " + id;
  offer.config.desc = "Reach level 10";
  offer.config.hoursLimit = hoursLimit;
  offer.config.reward = 250;
  offer.config.iconUrl = "https://cdn.example.com/" + id + ".png";
  offer.config.storeUrl = "https://play.example.com/store/apps/details?id=" + id;
  offer.data.id = id;
  offer.data.titleId = "leaprun";
  offer.data.startTimestamp = startTimestamp;
  return offer;
}

inline engine::Json OfferJson(const Corvane::SharedData::OfferData& offer) {
  return engine::JsonUtility::ToJsonTree(offer);
}
}  // namespace rewards_tests
