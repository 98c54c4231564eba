/*
 * Tests how a typed save record moves between the local cache and the player's user data in the
 * backend. A test starts the login module, turns a returned promise into a readable outcome with
 * Watch, then answers or refuses backend calls by index and runs frames so the result arrives. The
 * indexes count all calls of the current client, so the login is call 0 and the first call after
 * it is call 1. A local record wins over the cloud, and the caller's default is used when neither
 * gives a readable save.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "LoginFixture.h"
#include "core/interfaces/ICloudSave.h"
#include "core/promises/Error.h"

namespace services_tests {
namespace {

using Corvane::Core::PromiseState;
using engine::Json;

/// The app's save record as a game would declare it.
struct RunnerSave : Corvane::Core::ICloudSave {
  int coins = 0;
  std::string skin = "basic";
  std::int64_t savedAt = 0;

  std::vector<std::pair<std::string, std::string>> GetValuesDescription() const override {
    return {{"coins", std::to_string(coins)}, {"skin", skin}};
  }
  std::int64_t SaveTimestamp() const override { return savedAt; }

  // The uploaded JSON holds the fields named here, so a new field must be added to this list too
  // if it is to be saved.
  ENGINE_RECORD(RunnerSave, coins, skin, savedAt)
};

// `savedAt` stays 0, which the comparison with the uploaded JSON relies on.
RunnerSave MakeSave(int coins, std::string skin) {
  RunnerSave save;
  save.coins = coins;
  save.skin = std::move(skin);
  return save;
}

// The cloud save through the login module, over a backend the test answers call by call.
class CloudSaveTests : public LoginFixture {
 protected:
  // Set in the constructor so that the platform has its answer ready before a test starts the
  // login.
  CloudSaveTests() { Platform().SetAdvertisingIdAnswer("38400000-8cf0-11bd-b23e-10b96e40000d", true, ""); }

  // Both members are empty while the promise is pending; afterwards one of them tells how it
  // settled.
  template <class T>
  struct Outcome {
    std::optional<T> value;
    std::optional<std::string> error;
  };

  // Both handlers share ownership of the outcome, so it stays valid if the promise settles after
  // the caller has let go of its copy.
  template <class T>
  static std::shared_ptr<Outcome<T>> Watch(const Corvane::Core::Ref<Corvane::Core::IPromise<T>>& promise) {
    auto outcome = std::make_shared<Outcome<T>>();
    promise->Done([outcome](const T& value) { outcome->value = value; });
    promise->Catch(
        [outcome](const Corvane::Core::Error& error) { outcome->error = Corvane::Core::ErrorMessage(error); });
    return outcome;
  }

  /// The outcome of a value-less promise: empty while pending, "" when resolved, else the error's message.
  static std::shared_ptr<std::optional<std::string>> Watch(
      const Corvane::Core::Ref<Corvane::Core::IPromise<>>& promise) {
    auto outcome = std::make_shared<std::optional<std::string>>();
    promise->Done([outcome] { *outcome = ""; });
    promise->Catch([outcome](const Corvane::Core::Error& error) { *outcome = Corvane::Core::ErrorMessage(error); });
    return outcome;
  }

  /// The module as its callers see it, with the typed save operations.
  Corvane::Core::ICloudAuthentication& Account() { return *auth; }

  /// Answers the user-data read the backend holds last with `data` (a map of key to value text).
  void AnswerUserData(std::size_t call, const Json& values) {
    Json data = Json::object();
    for (const auto& [key, value] : values.items()) {
      // Wraps each plain text in the entry shape of a user-data answer: {"lives": "3"} becomes
      // {"lives": {"Value": "3", ...}}.
      data[key] = {{"Value", value}, {"LastUpdated", "2026-12-27T06:00:00Z"}, {"Permission", "Public"}};
    }
    backend->Succeed(call, {{"Data", data}});
    // The answer reaches the waiting promise during a frame, so callers can check the outcome
    // right after this method returns.
    Frames(1);
  }

  // The default holds 5 coins, which tells it apart from the cached save with 70 and the cloud
  // save with 40.
  Corvane::Core::Ref<Corvane::Core::IPromise<RunnerSave>> GetSave() {
    return Account().GetSaveData<RunnerSave>([] { return MakeSave(5, "fresh"); });
  }
};

TEST_F(CloudSaveTests, ALocalRecordWinsAndTheCloudIsNotAsked) {
  cache.Serialize(MakeSave(70, "gold"));
  StartConnected();
  const auto save = Watch(GetSave());
  Frames(2);
  ASSERT_TRUE(save->value.has_value());
  EXPECT_EQ(save->value->coins, 70);
  EXPECT_EQ(save->value->skin, "gold");
  EXPECT_EQ(backend->Count(), 1u) << "only the login went out";
}

// A fresh install after a successful login: what the cloud holds under "save_data" decides.
TEST_F(CloudSaveTests, AFreshInstallTakesTheCloudSaveOrUploadsTheDefault) {
  struct Case {
    const char* why;
    Json userData;  // the key-value texts the backend answers
    int coins;
    bool uploads;
  };
  // The first four rows end alike: a missing, empty, malformed or wrongly typed cloud save counts
  // as none, so the default of 5 coins is kept and uploaded. Only the readable save in the last
  // row replaces it, and then nothing is uploaded.
  const Case cases[] = {
      {"no cloud save yet", Json::object(), 5, true},
      {"an empty cloud save", Json{{"save_data", ""}}, 5, true},
      {"an unreadable cloud save", Json{{"save_data", "{not json"}}, 5, true},
      {"a cloud save of another shape", Json{{"save_data", R"({"coins":"many"})"}}, 5, true},
      {"a cloud save", Json{{"save_data", R"({"coins":40,"skin":"neon","savedAt":9})"}}, 40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The previous row left its default in the cache, and a local record would keep the cloud from
    // being asked. The new client then restarts the call indexes at 0.
    cache.Delete<RunnerSave>();
    MakeClient();
    StartConnected();
    const auto save = Watch(GetSave());
    UntilCalls(2);
    EXPECT_EQ(backend->Operation(1), "GetUserData");
    EXPECT_EQ(backend->Body(1)["Keys"], Json::array({"save_data"}));
    EXPECT_EQ(cache.Deserialize<RunnerSave>()->coins, 5) << "the default is stored before the cloud is asked";
    AnswerUserData(1, c.userData);
    ASSERT_TRUE(save->value.has_value());
    EXPECT_EQ(save->value->coins, c.coins);
    if (c.uploads) {
      ASSERT_EQ(backend->Count(), 3u);
      EXPECT_EQ(backend->Operation(2), "UpdateUserData");
      const Json upload = backend->Body(2);
      EXPECT_EQ(upload["Permission"], "Public");
      // The save travels as JSON text inside the `Data` map, so it has to be parsed a second time
      // before the fields can be compared.
      EXPECT_EQ(Json::parse(upload["Data"]["save_data"].get<std::string>()),
                (Json{{"coins", 5}, {"skin", "fresh"}, {"savedAt", 0}}));
    } else {
      EXPECT_EQ(backend->Count(), 2u);
      EXPECT_EQ(cache.Deserialize<RunnerSave>()->coins, 5) << "the cloud copy is not written to the cache here";
    }
  }
}

TEST_F(CloudSaveTests, WithoutALoginTheLocalStateIsTheAnswer) {
  Start();
  UntilCalls(1);
  backend->Refuse(0);
  Frames(1);
  ASSERT_FALSE(auth->LoggedIn());
  // Asking for the save while logged out triggers another login attempt, which is call 1. Once
  // that is refused too, the default is returned and stored locally.
  const auto save = Watch(GetSave());
  UntilCalls(2);
  backend->Refuse(1);
  Frames(1);
  ASSERT_TRUE(save->value.has_value());
  EXPECT_EQ(save->value->coins, 5);
  EXPECT_EQ(cache.Deserialize<RunnerSave>()->skin, "fresh");
  EXPECT_EQ(backend->Count(), 2u) << "no user data is asked for without a login";
}

TEST_F(CloudSaveTests, SaveOperationsWithoutAProfileRejectWithoutARequest) {
  Start();
  UntilCalls(1);
  backend->Refuse(0);
  Frames(1);
  // Unlike GetSave, these operations do not try to log in again: they reject, and the count stays
  // at the one refused login.
  const auto upload = Watch(Account().UploadSaveData(MakeSave(1, "x")));
  const auto download = Watch(Account().DownloadSaveData<RunnerSave>());
  Frames(1);
  EXPECT_EQ(*upload, "PLAYFAB: Not logged in");
  EXPECT_EQ(download->error, "PLAYFAB: Not logged in");
  EXPECT_EQ(backend->Count(), 1u);
}

// All steps share one client, so the indexes run on: 0 is the login, 1 the read of a missing key,
// 2 the refused read, 3 the refused write and 4 the read that succeeds.
TEST_F(CloudSaveTests, UserDataFailuresRejectWithTheirMessage) {
  StartConnected();
  const auto missing = Watch(auth->GetData("lives"));
  UntilCalls(2);
  // The request itself succeeds but holds another key, so the rejection comes from the lookup of
  // "lives" and not from the backend.
  AnswerUserData(1, Json{{"other", "1"}});
  EXPECT_EQ(missing->error, "Cannot get data with key lives");

  const auto refusedRead = Watch(auth->GetData("lives"));
  UntilCalls(3);
  backend->Fail(2, 400, 1000, "InvalidParams");
  Frames(1);
  EXPECT_EQ(refusedRead->error, "refused");

  const auto refusedWrite = Watch(auth->UploadData("lives", "3"));
  UntilCalls(4);
  EXPECT_EQ(backend->Body(3)["Data"], (Json{{"lives", "3"}}));
  backend->Fail(3, 400, 1000, "InvalidParams");
  Frames(1);
  EXPECT_EQ(*refusedWrite, "refused");

  const auto read = Watch(auth->GetData("lives"));
  UntilCalls(5);
  AnswerUserData(4, Json{{"lives", "3"}});
  EXPECT_EQ(read->value, "3");
}

}  // namespace
}  // namespace services_tests
