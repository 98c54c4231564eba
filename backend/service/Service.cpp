/*
 * Runs a named request from raw text to answer: `Handle` finds the operation in a table, checks
 * the body's size, resolves the session where the table asks for one, parses the body and calls
 * the handler. Handlers read fields through shared helpers, which throw on bad input, and then
 * work on the store. Refusals travel as exceptions back to `Handle`, which turns them into error
 * codes. The two logins run without a session and have the store record a new one; operations that
 * act for a player take the id from the `Caller` that `Authenticate` returns.
 */
#include "backend/service/Service.h"

#include <chrono>
#include <ctime>
#include <limits>
#include <optional>

#include "backend/service/DisplayName.h"
#include "backend/service/RequestJson.h"
#include "backend/service/ServiceError.h"
#include "backend/service/SessionTickets.h"
#include "backend/store/StoreError.h"
#include "engine/diagnostics/Log.h"

namespace backend {

// The identity a handler acts for. It stays empty for operations whose table row needs no session,
// so their handlers must not use it.
struct Service::Caller {
  std::string playerId;
};

// One row of the dispatch table. With `needsSession` false, `Handle` skips the ticket entirely, so
// a handler that reads its caller's id must have it true.
struct Service::Operation {
  std::string_view name;
  bool needsSession;
  Handler handler;
};

namespace {

using engine::Json;

// Request limits.
constexpr std::size_t kMaxCustomIdBytes = 100;
constexpr std::size_t kMaxAccessTokenBytes = 4096;
constexpr std::size_t kMaxDeviceTextBytes = 100;
constexpr std::size_t kMaxKeyBytes = 64;
constexpr std::size_t kMaxKeysPerRequest = 100;
constexpr std::size_t kMaxUserDataPairs = 10;
constexpr std::size_t kMaxUserDataValueBytes = 64 * 1024;
constexpr std::size_t kMaxStatisticNameBytes = 128;
constexpr std::size_t kMaxStatisticsPerUpdate = 25;
constexpr std::size_t kMaxFunctionNameBytes = 128;
constexpr std::int64_t kMaxLeaderboardRows = 100;
constexpr std::int64_t kDefaultLeaderboardRows = 10;

[[noreturn]] void Invalid(const std::string& message) { throw ServiceError(ErrorCode::InvalidParams, message); }

// Lengths are counted in bytes and not characters: an "é" in UTF-8 takes two. Where an empty text
// is allowed, the length and NUL checks still run.
void CheckText(const std::string& field, const std::string& text, std::size_t maxBytes, bool allowEmpty = false) {
  if (!allowEmpty && text.empty()) Invalid("\"" + field + "\" is empty");
  if (text.size() > maxBytes) Invalid("\"" + field + "\" is longer than " + std::to_string(maxBytes) + " bytes");
  if (text.find('\0') != std::string::npos) Invalid("\"" + field + "\" holds a NUL character");
}

// An absent field and an explicit null both come back as no value; a value of another type is
// refused rather than converted. An empty string counts as a value, so callers that can't use one
// must check for it.
std::optional<std::string> OptionalString(const Json& body, const char* field) {
  auto found = body.find(field);
  if (found == body.end() || found->is_null()) return std::nullopt;
  if (!found->is_string()) Invalid(std::string("\"") + field + "\" must be a string");
  return found->get<std::string>();
}

std::string RequiredString(const Json& body, const char* field, std::size_t maxBytes) {
  std::optional<std::string> text = OptionalString(body, field);
  if (!text) Invalid(std::string("\"") + field + "\" is missing");
  CheckText(field, *text, maxBytes);
  return *text;
}

bool OptionalBool(const Json& body, const char* field, bool fallback) {
  auto found = body.find(field);
  if (found == body.end() || found->is_null()) return fallback;
  if (!found->is_boolean()) Invalid(std::string("\"") + field + "\" must be true or false");
  return found->get<bool>();
}

// The fallback is returned as it is, without a check against `low` and `high`, so the caller has
// to pass a fitting one.
std::int64_t OptionalInt(const Json& body, const char* field, std::int64_t fallback, std::int64_t low,
                         std::int64_t high) {
  auto found = body.find(field);
  if (found == body.end() || found->is_null()) return fallback;
  if (!found->is_number_integer()) Invalid(std::string("\"") + field + "\" must be an integer");
  // The parser holds non-negative integers as unsigned 64-bit values. Without this test
  // 9223372036854775808 would turn negative in the conversion below, and the range check would see
  // the wrong number.
  if (found->is_number_unsigned() &&
      found->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    Invalid(std::string("\"") + field + "\" is out of range");
  }
  const std::int64_t value = found->get<std::int64_t>();
  if (value < low || value > high) {
    Invalid(std::string("\"") + field + "\" must be from " + std::to_string(low) + " to " + std::to_string(high));
  }
  return value;
}

// An absent field, a null and an empty list all give an empty result, so the store can't tell them
// apart. Order and duplicates are kept.
std::vector<std::string> OptionalKeyList(const Json& body, const char* field, std::size_t maxBytes) {
  std::vector<std::string> keys;
  auto found = body.find(field);
  if (found == body.end() || found->is_null()) return keys;
  if (!found->is_array()) Invalid(std::string("\"") + field + "\" must be a list of strings");
  if (found->size() > kMaxKeysPerRequest) {
    Invalid(std::string("\"") + field + "\" names more than " + std::to_string(kMaxKeysPerRequest) + " keys");
  }
  for (const Json& key : *found) {
    if (!key.is_string()) Invalid(std::string("\"") + field + "\" must be a list of strings");
    CheckText(field, key.get<std::string>(), maxBytes);
    keys.push_back(key.get<std::string>());
  }
  return keys;
}

// Splits the time into whole seconds for the calendar part and a remainder for the fraction: 1500
// becomes 1 second and 500, giving "1970-01-01T00:00:01.500Z".
std::string IsoTime(std::int64_t millis) {
  const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  char withMillis[40];
  std::snprintf(withMillis, sizeof withMillis, "%s.%03dZ", text, static_cast<int>(millis % 1000));
  return withMillis;
}

Json ProfileOf(const PlayerRecord& player) {
  Json profile;
  profile["PlayerId"] = player.id;
  if (player.displayName) profile["DisplayName"] = *player.displayName;
  return profile;
}

Json LeaderboardJson(const std::vector<RankedEntry>& entries) {
  Json rows = Json::array();
  for (const RankedEntry& entry : entries) {
    Json row;
    row["PlayFabId"] = entry.playerId;
    if (entry.displayName) row["DisplayName"] = *entry.displayName;
    row["Position"] = entry.position;
    row["StatValue"] = entry.value;
    // `ProfileOf` reads just the id and the display name, so the last two fields are fillers.
    // Should it come to read more, these rows would show the fillers as facts.
    row["Profile"] = ProfileOf(PlayerRecord{entry.playerId, entry.displayName, 0, false});
    rows.push_back(std::move(row));
  }
  Json result;
  result["Leaderboard"] = std::move(rows);
  result["Version"] = 0;
  return result;
}

std::int64_t LeaderboardRows(const Json& body) {
  return OptionalInt(body, "MaxResultsCount", kDefaultLeaderboardRows, 1, kMaxLeaderboardRows);
}

}  // namespace

// The Facebook verifier is built from the member `settings_`, as the parameter has been moved from
// by then. This relies on `settings_` being declared before `facebook_` in the class, since
// members are initialised in declaration order.
Service::Service(Store& store, FunctionRegistry functions, ServiceSettings settings)
    : store_(store),
      functions_(std::move(functions)),
      settings_(std::move(settings)),
      facebook_(settings_.facebookTestTokens) {}

// The table is a static local: built on first use, with the language guarding that against
// concurrent calls, and then shared by all services. A new operation needs a row here to be
// reachable through `Handle`.
const std::vector<Service::Operation>& Service::OperationTable() {
  static const std::vector<Operation> table = {
      {"LoginWithCustomID", false, &Service::LoginWithCustomId},
      {"LinkCustomID", true, &Service::LinkCustomId},
      {"GetPlayerProfile", true, &Service::GetPlayerProfile},
      {"UpdateUserTitleDisplayName", true, &Service::UpdateDisplayName},
      {"ExecuteCloudScript", true, &Service::ExecuteFunction},
      {"GetTitleData", true, &Service::GetTitleData},
      {"GetUserData", true, &Service::GetUserData},
      {"UpdateUserData", true, &Service::UpdateUserData},
      {"UpdatePlayerStatistics", true, &Service::UpdateStatistics},
      {"GetPlayerStatistics", true, &Service::GetStatistics},
      {"GetLeaderboard", true, &Service::GetLeaderboard},
      {"GetFriendLeaderboard", true, &Service::GetFriendLeaderboard},
      {"GetLeaderboardAroundPlayer", true, &Service::GetLeaderboardAroundPlayer},
      {"LoginWithFacebook", false, &Service::LoginWithFacebook},
      {"LinkFacebookAccount", true, &Service::LinkFacebookAccount},
      {"UnlinkFacebookAccount", true, &Service::UnlinkFacebookAccount},
      {"LinkAndroidDeviceID", true, &Service::LinkAndroidDevice},
      {"LinkIOSDeviceID", true, &Service::LinkIosDevice},
  };
  return table;
}

std::vector<std::string_view> Service::Operations() {
  std::vector<std::string_view> names;
  for (const Operation& operation : OperationTable()) names.push_back(operation.name);
  return names;
}

// A clock in the settings replaces the system clock, and session expiry, update times and the time
// given to server functions all follow it.
std::int64_t Service::Now() const {
  if (settings_.clock) return settings_.clock();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The order of the checks decides which error a caller sees: an unknown name wins over an
// oversized body, that over a bad ticket, and that over malformed JSON. Parsing, the costlier
// step, thus waits for the size test and the session check.
ServiceResponse Service::Handle(const ServiceRequest& request) {
  ServiceResponse response;
  try {
    const Operation* operation = nullptr;
    for (const Operation& candidate : OperationTable()) {
      if (candidate.name == request.operation) operation = &candidate;
    }
    if (operation == nullptr) throw ServiceError(ErrorCode::UnknownOperation, "no operation of that name");
    if (request.body.size() > settings_.maxBodyBytes) {
      throw ServiceError(ErrorCode::RequestTooLarge,
                         "the body is larger than " + std::to_string(settings_.maxBodyBytes) + " bytes");
    }
    Caller caller;
    if (operation->needsSession) caller = Authenticate(request.sessionTicket);
    const Json body = ParseRequestBody(request.body);
    response.data = (this->*(operation->handler))(body, caller);
  } catch (const ServiceError& error) {
    // This branch stands before the `std::exception` one because `ServiceError` derives from it;
    // the other way round, refusals would be answered as internal errors.
    response.error = error.Code();
    response.errorMessage = error.what();
  } catch (const StoreError& error) {
    engine::Log::Error("backend: the store failed in {}: {}", request.operation, error.what());
    response.error = ErrorCode::ServiceUnavailable;
    response.errorMessage = "the service's store is unavailable";
  } catch (const std::exception& error) {
    engine::Log::Error("backend: {} failed: {}", request.operation, error.what());
    response.error = ErrorCode::InternalServerError;
    response.errorMessage = "internal error";
  }
  if (!response.Ok()) response.data = Json::object();
  return response;
}

// Looks the session up by the ticket's hash, as the store is given the hash and not the ticket
// itself. `now` is read once, so the expiry test and the renewal use the same instant.
Service::Caller Service::Authenticate(const std::string& ticket) {
  if (ticket.empty()) throw ServiceError(ErrorCode::NotAuthenticated, "the request carries no session ticket");
  const std::string hash = HashSessionTicket(ticket);
  const std::int64_t now = Now();
  const std::optional<SessionRecord> session = store_.FindSession(hash, now);
  if (!session) throw ServiceError(ErrorCode::NotAuthenticated, "the session ticket is unknown or has expired");
  const std::int64_t renewed = now + settings_.sessionLifetimeMillis;
  // With an unchanged lifetime, the difference is the time since the expiry was last set. Take a
  // lifetime of 1000 and a refresh of 100: a session set at 0 expires at 1000, a call at 60 would
  // gain 60 and writes nothing, and one at 100 moves the expiry to 1100. Requests that come close
  // together thus cause no extra store writes.
  if (renewed - session->expiresAt >= settings_.sessionRefreshMillis) store_.ExtendSession(hash, renewed);
  return Caller{session->playerId};
}

namespace {
/// Reads a login's "InfoRequestParameters": null when it asks for nothing.
const Json* AskedInfo(const Json& body) {
  if (!body.contains("InfoRequestParameters") || body.at("InfoRequestParameters").is_null()) return nullptr;
  const Json& asked = body.at("InfoRequestParameters");
  if (!asked.is_object()) Invalid("\"InfoRequestParameters\" must be an object");
  // The results are dropped: these calls are here to throw on a flag of the wrong type. Both
  // logins call `AskedInfo` before they touch the store, so such a request is refused before a
  // session or an account exists for it.
  OptionalBool(asked, "GetPlayerProfile", false);
  OptionalBool(asked, "GetUserAccountInfo", false);
  return &asked;
}
}  // namespace

// The custom id login passes `customId` and the Facebook login passes none, so the latter's
// account info carries no custom id. The Facebook link is read from the store just when account
// info is asked for.
Json Service::LoginAnswer(const Json& body, const PlayerRecord& player, bool created, const std::string& ticket,
                          const std::optional<std::string>& customId) {
  Json result;
  result["PlayFabId"] = player.id;
  result["SessionTicket"] = ticket;
  result["NewlyCreated"] = created;
  // The player's information comes back only as far as the request asks for it.
  if (const Json* asked = AskedInfo(body)) {
    Json info = Json::object();
    if (OptionalBool(*asked, "GetPlayerProfile", false)) info["PlayerProfile"] = ProfileOf(player);
    if (OptionalBool(*asked, "GetUserAccountInfo", false)) {
      Json account{{"PlayFabId", player.id}};
      if (customId) account["CustomIdInfo"] = {{"CustomId", *customId}};
      if (const std::optional<FacebookLink> facebook = store_.FacebookOf(player.id)) {
        account["FacebookInfo"] = {{"FacebookId", facebook->facebookId}, {"FullName", facebook->fullName}};
      }
      info["AccountInfo"] = std::move(account);
    }
    result["InfoResultPayload"] = std::move(info);
  }
  return result;
}

Json Service::LoginWithCustomId(const Json& body, const Caller&) {
  const std::string customId = RequiredString(body, "CustomId", kMaxCustomIdBytes);
  const bool create = OptionalBool(body, "CreateAccount", false);
  AskedInfo(body);
  // The ticket and a candidate player id are made before the outcome is known, so that the store
  // can find or create the account and record the session in one call. The plain ticket goes back
  // in the answer; the store receives its hash.
  const std::string ticket = NewSessionTicket();
  const std::int64_t now = Now();
  const auto [outcome, player] = store_.LoginWithCustomId(customId, create, NewPlayerId(), HashSessionTicket(ticket),
                                                          now + settings_.sessionLifetimeMillis, now);
  if (outcome == LoginOutcome::NotFound) {
    throw ServiceError(ErrorCode::AccountNotFound, "no account has that custom id");
  }
  if (outcome == LoginOutcome::Deleted) throw ServiceError(ErrorCode::AccountDeleted, "the account was deleted");
  return LoginAnswer(body, player, outcome == LoginOutcome::Created, ticket, customId);
}

FacebookTokenVerifier::Identity Service::VerifiedFacebook(const Json& body) const {
  const std::string token = RequiredString(body, "AccessToken", kMaxAccessTokenBytes);
  std::optional<FacebookTokenVerifier::Identity> identity = facebook_.Verify(token);
  if (!identity) throw ServiceError(ErrorCode::InvalidSocialToken, "the Facebook sign-in was refused");
  return *identity;
}

// Unlike the custom id login, this one has no create option and passes no new player id: an
// identity without a linked account ends in `AccountNotFound`. That is why the answer is built
// with `created` false.
Json Service::LoginWithFacebook(const Json& body, const Caller&) {
  const FacebookTokenVerifier::Identity identity = VerifiedFacebook(body);
  AskedInfo(body);
  const std::string ticket = NewSessionTicket();
  const std::int64_t now = Now();
  const auto [outcome, player] = store_.LoginWithFacebook(identity.facebookId, HashSessionTicket(ticket),
                                                          now + settings_.sessionLifetimeMillis, now);
  if (outcome == LoginOutcome::NotFound) {
    throw ServiceError(ErrorCode::AccountNotFound, "no account is linked to that Facebook sign-in");
  }
  if (outcome == LoginOutcome::Deleted) throw ServiceError(ErrorCode::AccountDeleted, "the account was deleted");
  return LoginAnswer(body, player, false, ticket, std::nullopt);
}

Json Service::LinkFacebookAccount(const Json& body, const Caller& caller) {
  const FacebookTokenVerifier::Identity identity = VerifiedFacebook(body);
  // "ForceLink" is read while the arguments are evaluated, so a flag of the wrong type is refused
  // before the store changes anything. The device and custom id links below rely on the same
  // order.
  switch (store_.LinkFacebook(caller.playerId, FacebookLink{identity.facebookId, identity.fullName},
                              OptionalBool(body, "ForceLink", false))) {
    case LinkOutcome::Linked:
      return Json::object();
    case LinkOutcome::ClaimedByOther:
      throw ServiceError(ErrorCode::LinkedAccountAlreadyClaimed, "another account is linked to that Facebook sign-in");
    case LinkOutcome::AccountHasOther:
      throw ServiceError(ErrorCode::AccountAlreadyLinked, "the account is linked to another Facebook sign-in");
  }
  // Reached just for a value outside the three cases. The switch has no default, which lets the
  // compiler warn when `LinkOutcome` gains an enumerator.
  throw ServiceError(ErrorCode::InternalServerError, "internal error");
}

Json Service::UnlinkFacebookAccount(const Json&, const Caller& caller) {
  if (!store_.UnlinkFacebook(caller.playerId)) {
    throw ServiceError(ErrorCode::AccountNotLinked, "the account is not linked to Facebook");
  }
  return Json::object();
}

namespace {
/// Checks the optional description texts of a device link.
void CheckDeviceTexts(const Json& body, std::initializer_list<const char*> fields) {
  for (const char* field : fields) {
    if (std::optional<std::string> text = OptionalString(body, field)) {
      // The texts are validated here and not handed to the store. Empty ones pass, and absent ones
      // are skipped.
      CheckText(field, *text, kMaxDeviceTextBytes, true);
    }
  }
}
}  // namespace

Json Service::LinkAndroidDevice(const Json& body, const Caller& caller) {
  const std::string device = RequiredString(body, "AndroidDeviceId", kMaxDeviceTextBytes);
  CheckDeviceTexts(body, {"AndroidDevice", "OS"});
  // The platform name goes with the id, so the store can keep equal ids of Android and iOS devices
  // apart.
  if (!store_.LinkDevice(caller.playerId, "android", device, OptionalBool(body, "ForceLink", false))) {
    throw ServiceError(ErrorCode::LinkedAccountAlreadyClaimed, "another account holds that device");
  }
  return Json::object();
}

Json Service::LinkIosDevice(const Json& body, const Caller& caller) {
  const std::string device = RequiredString(body, "DeviceId", kMaxDeviceTextBytes);
  CheckDeviceTexts(body, {"DeviceModel", "OS"});
  if (!store_.LinkDevice(caller.playerId, "ios", device, OptionalBool(body, "ForceLink", false))) {
    throw ServiceError(ErrorCode::LinkedAccountAlreadyClaimed, "another account holds that device");
  }
  return Json::object();
}

Json Service::LinkCustomId(const Json& body, const Caller& caller) {
  const std::string customId = RequiredString(body, "CustomId", kMaxCustomIdBytes);
  if (!store_.LinkCustomId(caller.playerId, customId, OptionalBool(body, "ForceLink", false))) {
    throw ServiceError(ErrorCode::LinkedAccountAlreadyClaimed, "another account holds that custom id");
  }
  return Json::object();
}

Json Service::GetPlayerProfile(const Json& body, const Caller& caller) {
  // A profile (id and display name) is public: any player's may be read, the caller's own by default.
  std::string playerId = OptionalString(body, "PlayFabId").value_or(caller.playerId);
  // Matters for an id from the request: an empty string is a given value, so it is refused here
  // instead of standing for the caller.
  CheckText("PlayFabId", playerId, kMaxKeyBytes);
  const std::optional<PlayerRecord> player = store_.FindPlayer(playerId);
  // A deleted player gets the same answer as an unknown id, so the caller can't tell the two
  // apart.
  if (!player || player->deleted) throw ServiceError(ErrorCode::AccountNotFound, "no such player");
  return Json{{"PlayerProfile", ProfileOf(*player)}};
}

Json Service::UpdateDisplayName(const Json& body, const Caller& caller) {
  const std::optional<std::string> name = OptionalString(body, "DisplayName");
  if (!name) Invalid("\"DisplayName\" is missing");
  if (std::optional<std::string> problem = DisplayNameProblem(*name)) Invalid(*problem);
  store_.SetDisplayName(caller.playerId, *name);
  return Json{{"DisplayName", *name}};
}

// Two kinds of failure part here. An unknown function or an ordinary exception from the function
// goes into "Error" inside a successful answer, while store and service errors pass on to `Handle`
// and fail the whole request.
Json Service::ExecuteFunction(const Json& body, const Caller& caller) {
  const std::string name = RequiredString(body, "FunctionName", kMaxFunctionNameBytes);
  const Json parameter = body.contains("FunctionParameter") ? body.at("FunctionParameter") : Json();
  // The steady clock can't be set back, so an adjustment of the system time doesn't distort the
  // measured duration.
  const auto started = std::chrono::steady_clock::now();
  Json result;
  result["FunctionName"] = name;
  result["Revision"] = 0;
  auto fail = [&](std::string_view errorName, const std::string& message) {
    result["Error"] = Json{{"Error", errorName}, {"Message", message}, {"StackTrace", ""}};
  };
  if (const ServerFunction* function = functions_.Find(name)) {
    FunctionContext context{caller.playerId, store_, Now()};
    try {
      Json value = (*function)(context, parameter);
      if (!value.is_null()) result["FunctionResult"] = std::move(value);
    } catch (const StoreError&) {
      throw;  // the store's failure is the service's, not the function's
    } catch (const ServiceError&) {
      // Without this rethrow the branch below would catch it, since `ServiceError` is a
      // `std::exception`, and its error code would be lost in a "JavascriptException".
      throw;
    } catch (const std::exception& error) {
      fail("JavascriptException", error.what());
    }
  } else {
    fail("CloudScriptNotFound", "no server function is named " + name);
  }
  result["ExecutionTimeSeconds"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return result;
}

Json Service::GetTitleData(const Json& body, const Caller&) {
  Json data = Json::object();
  for (auto& [key, value] : store_.GetTitleData(OptionalKeyList(body, "Keys", kMaxKeyBytes))) data[key] = value;
  return Json{{"Data", std::move(data)}};
}

Json Service::GetUserData(const Json& body, const Caller& caller) {
  Json data = Json::object();
  for (auto& [key, value] : store_.GetUserData(caller.playerId, OptionalKeyList(body, "Keys", kMaxKeyBytes))) {
    data[key] =
        Json{{"Value", value.value}, {"LastUpdated", IsoTime(value.updatedAt)}, {"Permission", value.permission}};
  }
  return Json{{"Data", std::move(data)}};
}

// The pairs and the permission are all checked before the one store call at the end, so a single
// bad pair refuses the whole update. One permission covers all its pairs.
Json Service::UpdateUserData(const Json& body, const Caller& caller) {
  auto found = body.find("Data");
  if (found == body.end() || !found->is_object()) Invalid("\"Data\" must be an object of keys and texts");
  if (found->empty()) Invalid("\"Data\" is empty");
  if (found->size() > kMaxUserDataPairs) {
    Invalid("\"Data\" holds more than " + std::to_string(kMaxUserDataPairs) + " keys");
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> values;
  for (auto& [key, value] : found->items()) {
    CheckText("Data", key, kMaxKeyBytes);
    if (value.is_null()) {
      // A null travels as an empty optional, which keeps it apart from the empty string, itself a
      // valid value.
      values.emplace_back(key, std::nullopt);
      continue;
    }
    if (!value.is_string()) Invalid("the value of \"" + key + "\" must be a string");
    CheckText(key, value.get<std::string>(), kMaxUserDataValueBytes, true);
    values.emplace_back(key, value.get<std::string>());
  }
  const std::string permission = OptionalString(body, "Permission").value_or("Private");
  if (permission != "Public" && permission != "Private") Invalid("\"Permission\" must be \"Public\" or \"Private\"");
  store_.UpdateUserData(caller.playerId, values, permission, Now());
  return Json{{"DataVersion", 0}};
}

Json Service::UpdateStatistics(const Json& body, const Caller& caller) {
  auto found = body.find("Statistics");
  if (found == body.end() || !found->is_array()) Invalid("\"Statistics\" must be a list");
  if (found->size() > kMaxStatisticsPerUpdate) {
    Invalid("\"Statistics\" holds more than " + std::to_string(kMaxStatisticsPerUpdate) + " updates");
  }
  std::vector<std::pair<std::string, std::int64_t>> values;
  for (const Json& update : *found) {
    if (!update.is_object()) Invalid("each statistic update must be an object");
    const std::string name = RequiredString(update, "StatisticName", kMaxStatisticNameBytes);
    if (!update.contains("Value")) Invalid("the update of \"" + name + "\" has no \"Value\"");
    // The value is carried in 64 bits but bounded to signed 32: 2147483647 passes and 2147483648
    // is refused. A name listed twice stays twice, in request order.
    values.emplace_back(name, OptionalInt(update, "Value", 0, std::numeric_limits<std::int32_t>::min(),
                                          std::numeric_limits<std::int32_t>::max()));
  }
  store_.UpdateStatistics(caller.playerId, values, Now());
  return Json::object();
}

Json Service::GetStatistics(const Json& body, const Caller& caller) {
  // Created as an array so that an empty result is answered as [] and not as null.
  Json list = Json::array();
  for (auto& [name, value] :
       store_.GetStatistics(caller.playerId, OptionalKeyList(body, "StatisticNames", kMaxStatisticNameBytes))) {
    list.push_back(Json{{"StatisticName", name}, {"Value", value}, {"Version", 0}});
  }
  return Json{{"Statistics", std::move(list)}};
}

Json Service::GetLeaderboard(const Json& body, const Caller&) {
  const std::string statistic = RequiredString(body, "StatisticName", kMaxStatisticNameBytes);
  const std::int64_t start = OptionalInt(body, "StartPosition", 0, 0, std::numeric_limits<std::int32_t>::max());
  return LeaderboardJson(store_.GlobalLeaderboard(statistic, start, LeaderboardRows(body)));
}

Json Service::GetFriendLeaderboard(const Json& body, const Caller& caller) {
  const std::string statistic = RequiredString(body, "StatisticName", kMaxStatisticNameBytes);
  // The caller's id picks whose friends are ranked, and no field is read that could name another
  // player.
  return LeaderboardJson(store_.FriendsLeaderboard(statistic, caller.playerId, LeaderboardRows(body)));
}

Json Service::GetLeaderboardAroundPlayer(const Json& body, const Caller& caller) {
  const std::string statistic = RequiredString(body, "StatisticName", kMaxStatisticNameBytes);
  return LeaderboardJson(store_.LeaderboardAroundPlayer(statistic, caller.playerId, LeaderboardRows(body)));
}

}  // namespace backend
