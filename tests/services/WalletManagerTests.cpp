/*
 * Checks how the wallet combines the server's balance with the locally cached one. Server calls
 * are held open until the test answers them by index, so it can look at the state in between and
 * answer out of order. An answer travels from Answer through the held promise to the wallet, which
 * publishes the balance and updates the cache. The cache is a real serializer over the fixture's
 * store, so stored wallets are read back from it rather than from the wallet object.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "core/interfaces/Wallet.h"
#include "core/serialization/JsonSerializator.h"
#include "services/wallet/WalletManager.h"

namespace services_tests {
namespace {

using Corvane::Core::CloudScriptResponseCode;
using Corvane::Core::Wallet;
using engine::Json;

/// Server functions the test answers by hand, in any order.
class HeldCloudScript : public Corvane::Core::Module, public Corvane::Core::ICloudScriptManager {
 public:
  // One request waiting for its answer. `type` is borrowed from the caller and is used later by
  // Answer, so it must outlive the call.
  struct Call {
    std::string method;
    Json args;
    const Corvane::Core::RecordType* type;
    Corvane::Core::Ref<Corvane::Core::Promise<RawResult>> promise;
  };

  using ICloudScriptManager::ExecuteCloudScript;
  Corvane::Core::Ref<Corvane::Core::IPromise<RawResult>> ExecuteCloudScript(const std::string& method, const Json& args,
                                                                            const Corvane::Core::RecordType& type, bool,
                                                                            bool) override {
    // The caller receives the very promise kept here, so resolving it in Answer reaches whoever
    // made the call.
    calls.push_back({method, args, &type, Corvane::Core::Promise<RawResult>::Create()});
    return calls.back().promise;
  }

  // An OK answer is turned into text and parsed by the record type the caller asked for, so it
  // goes through that type's parsing. For other codes `result` is ignored and the payload is null.
  // An index with no call behind it throws from `at`.
  void Answer(std::size_t call, CloudScriptResponseCode code, const Json& result = nullptr) {
    const Call& held = calls.at(call);
    held.promise->Resolve(
        RawResult(code == CloudScriptResponseCode::OK ? held.type->FromJson(result.dump()) : nullptr, code));
  }

  std::vector<Call> calls;
};

class WalletManagerTests : public LocalCacheFixture {
 protected:
  void Cache(const Wallet& wallet) { cache.Serialize(wallet); }
  std::optional<Wallet> Cached() { return cache.Deserialize<Wallet>(); }

  /// Starts the wallet; returns whether its init promise has resolved after `answer` ran.
  bool Start(const std::function<void()>& answer) {
    // Subscribed before Init so that the very first publication is recorded too.
    wallet.Credits().OnValueChanged().Subscribe([this](const std::int32_t& value) { published.push_back(value); });
    auto init = wallet.Init();
    EXPECT_EQ(backend.calls.size(), 1u);
    EXPECT_TRUE(published.empty()) << "the cached balance is not published before the first read";
    // `answer` must answer call 0; without it the init promise has nothing to resolve it and Start
    // returns false.
    answer();
    return init->CurrentState() == Corvane::Core::PromiseState::Resolved;
  }

  // The wallet keeps using pointers to the backend and the cache, so both are declared before it
  // and destroyed after it.
  HeldCloudScript backend;
  Corvane::LocalCacheManager::JsonSerializator cache;
  Corvane::WalletManager::WalletManager wallet{&backend, &cache};
  std::vector<std::int32_t> published;
};

TEST_F(WalletManagerTests, TheFirstReadDecidesTheBalanceAndAFailureFallsBackToTheCache) {
  struct Case {
    const char* why;
    std::optional<Wallet> cached;
    CloudScriptResponseCode code;
    Json answer;
    std::int32_t shown;
    std::optional<Wallet> stored;
  };
  // The first row separates showing from storing: a balance of 0 is published, yet nothing is
  // cached. In the last row the answer has no country, and the cached "NL" is replaced by an empty
  // one rather than kept.
  const Case cases[] = {
      {"first start offline, nothing cached", std::nullopt, CloudScriptResponseCode::NoInternet, nullptr, 0,
       std::nullopt},
      {"offline with a cached wallet", Wallet{120, "NL"}, CloudScriptResponseCode::NoInternet, nullptr, 120,
       Wallet{120, "NL"}},
      {"a bad answer keeps the cache", Wallet{120, "NL"}, CloudScriptResponseCode::InvalidJson, nullptr, 120,
       Wallet{120, "NL"}},
      {"the server's balance wins", Wallet{120, "NL"}, CloudScriptResponseCode::OK,
       Json{{"quibCredits", 80}, {"country", "DE"}}, 80, Wallet{80, "DE"}},
      {"an answer without a country", Wallet{120, "NL"}, CloudScriptResponseCode::OK, Json{{"quibCredits", 50}}, 50,
       Wallet{50, ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // All rows share one cache, so the wallet stored by the row before is removed first.
    cache.Delete<Wallet>();
    if (c.cached) Cache(*c.cached);
    // A new server for each row makes its first read call 0 again.
    HeldCloudScript server;
    Corvane::WalletManager::WalletManager fresh(&server, &cache);
    std::vector<std::int32_t> shown;
    fresh.Credits().OnValueChanged().Subscribe([&](const std::int32_t& value) { shown.push_back(value); });
    auto init = fresh.Init();
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_EQ(server.calls[0].method, "GetWallet");
    EXPECT_EQ(server.calls[0].args, Json::object());
    EXPECT_EQ(init->CurrentState(), Corvane::Core::PromiseState::Pending);
    server.Answer(0, c.code, c.answer);
    EXPECT_EQ(init->CurrentState(), Corvane::Core::PromiseState::Resolved) << "a failed read never blocks the start";
    // Comparing the whole list checks both the value and that nothing else was published, such as
    // the cached 120 before the server's 80.
    EXPECT_EQ(shown, std::vector<std::int32_t>{c.shown}) << "published once";
    const std::optional<Wallet> stored = Cached();
    ASSERT_EQ(stored.has_value(), c.stored.has_value());
    if (stored) {
      EXPECT_EQ(stored->quibCredits, c.stored->quibCredits);
      EXPECT_EQ(stored->country, c.stored->country);
      EXPECT_EQ(fresh.Country(), c.stored->country);
    }
  }
}

// The failed first read loads 120 and "NL" from the cache. Forcing 30 replaces the balance alone,
// so the country must survive in the stored wallet.
TEST_F(WalletManagerTests, AForcedBalanceIsPublishedAndStoredWithTheKeptCountry) {
  Cache(Wallet{120, "NL"});
  ASSERT_TRUE(Start([&] { backend.Answer(0, CloudScriptResponseCode::NoInternet); }));
  wallet.ForceRefresh(30);
  EXPECT_EQ(published, (std::vector<std::int32_t>{120, 30}));
  EXPECT_EQ(Cached()->quibCredits, 30);
  EXPECT_EQ(Cached()->country, "NL");
  wallet.ForceRefresh(30);
  EXPECT_EQ(published.size(), 3u) << "an unchanged balance is published all the same";
}

// Calls 1 and 2 are open together and call 2 is answered first. The balance goes 10, 30, 20: the
// older request arrives last and wins, both in the published value and in the cache.
TEST_F(WalletManagerTests, ReadsInFlightApplyInTheOrderTheirAnswersArrive) {
  ASSERT_TRUE(Start([&] { backend.Answer(0, CloudScriptResponseCode::OK, {{"quibCredits", 10}}); }));
  bool firstDone = false;
  // Watches the first refresh's own promise, which must resolve even though a later request was
  // answered before it.
  wallet.Refresh()->Done([&] { firstDone = true; });
  wallet.Refresh();
  ASSERT_EQ(backend.calls.size(), 3u);
  backend.Answer(2, CloudScriptResponseCode::OK, {{"quibCredits", 30}});
  backend.Answer(1, CloudScriptResponseCode::OK, {{"quibCredits", 20}});
  EXPECT_TRUE(firstDone);
  EXPECT_EQ(published, (std::vector<std::int32_t>{10, 30, 20}));
  EXPECT_EQ(wallet.Credits().Value(), 20);
  EXPECT_EQ(Cached()->quibCredits, 20);
}

}  // namespace
}  // namespace services_tests
