#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/service/FunctionRegistry.h"
#include "backend/service/ServiceResponse.h"
#include "backend/service/ServiceSettings.h"
#include "backend/social/FacebookTokenVerifier.h"
#include "backend/store/Store.h"

namespace backend {

/// The backend's operations behind one in-process call, the same core the HTTP server runs. Every operation but
/// "LoginWithCustomID" needs a live session ticket, and acts for the session's player only: ids of players in a
/// request never choose whose data is read or written. Every string a request carries is stored and answered as
/// data. Safe to call from many threads at once.
///
/// Operations: "LoginWithCustomID", "LinkCustomID", "GetPlayerProfile", "UpdateUserTitleDisplayName",
/// "ExecuteCloudScript", "GetTitleData", "GetUserData", "UpdateUserData", "UpdatePlayerStatistics",
/// "GetPlayerStatistics", "GetLeaderboard", "GetFriendLeaderboard", "GetLeaderboardAroundPlayer",
/// "LoginWithFacebook", "LinkFacebookAccount", "UnlinkFacebookAccount", "LinkAndroidDeviceID", "LinkIOSDeviceID".
/// Facebook tokens are checked against the settings' table and are never stored or logged.
class Service {
 public:
  Service(Store& store, FunctionRegistry functions, ServiceSettings settings = {});

  /// Runs one request. Never throws: every refusal and failure is an answer with its error code.
  ServiceResponse Handle(const ServiceRequest& request);

  /// The names of the operations, in the order above.
  static std::vector<std::string_view> Operations();

  std::int64_t Now() const;
  const ServiceSettings& Settings() const { return settings_; }

 private:
  struct Caller;
  using Handler = engine::Json (Service::*)(const engine::Json& body, const Caller& caller);
  struct Operation;
  static const std::vector<Operation>& OperationTable();

  Caller Authenticate(const std::string& ticket);

  engine::Json LoginWithCustomId(const engine::Json& body, const Caller& caller);
  engine::Json LinkCustomId(const engine::Json& body, const Caller& caller);
  engine::Json GetPlayerProfile(const engine::Json& body, const Caller& caller);
  engine::Json UpdateDisplayName(const engine::Json& body, const Caller& caller);
  engine::Json ExecuteFunction(const engine::Json& body, const Caller& caller);
  engine::Json GetTitleData(const engine::Json& body, const Caller& caller);
  engine::Json GetUserData(const engine::Json& body, const Caller& caller);
  engine::Json UpdateUserData(const engine::Json& body, const Caller& caller);
  engine::Json UpdateStatistics(const engine::Json& body, const Caller& caller);
  engine::Json GetStatistics(const engine::Json& body, const Caller& caller);
  engine::Json GetLeaderboard(const engine::Json& body, const Caller& caller);
  engine::Json GetFriendLeaderboard(const engine::Json& body, const Caller& caller);
  engine::Json GetLeaderboardAroundPlayer(const engine::Json& body, const Caller& caller);
  engine::Json LoginWithFacebook(const engine::Json& body, const Caller& caller);
  engine::Json LinkFacebookAccount(const engine::Json& body, const Caller& caller);
  engine::Json UnlinkFacebookAccount(const engine::Json& body, const Caller& caller);
  engine::Json LinkAndroidDevice(const engine::Json& body, const Caller& caller);
  engine::Json LinkIosDevice(const engine::Json& body, const Caller& caller);

  /// The identity of a request's "AccessToken"; `InvalidSocialToken` for any token the verifier refuses.
  FacebookTokenVerifier::Identity VerifiedFacebook(const engine::Json& body) const;
  /// A login's answer for `player` with a new session already stored under `ticket`.
  engine::Json LoginAnswer(const engine::Json& body, const PlayerRecord& player, bool created,
                           const std::string& ticket, const std::optional<std::string>& customId);

  Store& store_;
  FunctionRegistry functions_;
  ServiceSettings settings_;
  FacebookTokenVerifier facebook_;
};

}  // namespace backend
