/*
 * Turns request records into the JSON bodies the backend expects and turns its JSON answers back
 * into result records. Writing goes through the `ToWire` overloads, which build an object member
 * by member; reading goes through `FromWire` specialisations, which check that the answer is an
 * object and then pull members out with the small helpers at the top. The header only declares the
 * `FromWire` template, so a result type without a specialisation here compiles but does not link.
 * Nothing is kept between calls. The stored login payload uses both directions, so its writer and
 * reader must agree on key names.
 */
#include "packages/backend_client/WireJson.h"

namespace packages::backend_client {
namespace {

using engine::Json;

// Absent and null both read as an empty string, so callers cannot tell them apart. Any other type
// makes `get` throw.
std::string Text(const Json& json, const char* key) {
  auto found = json.find(key);
  return found == json.end() || found->is_null() ? std::string() : found->get<std::string>();
}

// Absent or null gives `T{}`, which is 0. `get` converts between number types, so a JSON 3.7 read
// as int becomes 3.
template <class T>
T Number(const Json& json, const char* key) {
  auto found = json.find(key);
  return found == json.end() || found->is_null() ? T{} : found->get<T>();
}

// Only a JSON boolean is accepted: a 0 or 1 throws, while absent and null count as false.
bool Flag(const Json& json, const char* key) {
  auto found = json.find(key);
  return found != json.end() && !found->is_null() && found->get<bool>();
}

// The pointer refers into `json` and is good only while that value lives unchanged. Null and
// absent both give nullptr, so an `if` around the call covers both.
const Json* Member(const Json& json, const char* key) {
  auto found = json.find(key);
  return found == json.end() || found->is_null() ? nullptr : &*found;
}

// `find` on an array, string or number simply finds nothing, so without this check such an answer
// would read as a record full of defaults. It throws the library's own `type_error`, so one
// handler for `Json::exception` covers this and a failed `get`.
void RequireObject(const Json& json) {
  if (!json.is_object()) throw Json::type_error::create(302, "the answer is not an object", &json);
}

PlayerProfileModel ReadProfile(const Json& json) {
  RequireObject(json);
  return PlayerProfileModel{Text(json, "PlayerId"), Text(json, "DisplayName"), Text(json, "AvatarUrl")};
}

Json WriteProfile(const PlayerProfileModel& profile) {
  Json json;
  // Written even when empty: the first keyed assignment turns the null `json` into an object.
  // Without it a profile with no name and no avatar would stay null, and `Member` would later
  // treat it as absent.
  json["PlayerId"] = profile.PlayerId;
  if (!profile.DisplayName.empty()) json["DisplayName"] = profile.DisplayName;
  if (!profile.AvatarUrl.empty()) json["AvatarUrl"] = profile.AvatarUrl;
  return json;
}

// Reads both a login's `InfoResultPayload` and a payload written earlier by `ToWire`. A part that
// is absent or null is left unset, so "not asked for" stays distinct from "present but blank".
GetPlayerCombinedInfoResultPayload ReadPayload(const Json& json) {
  RequireObject(json);
  GetPlayerCombinedInfoResultPayload payload;
  if (const Json* profile = Member(json, "PlayerProfile")) payload.PlayerProfile = ReadProfile(*profile);
  if (const Json* account = Member(json, "AccountInfo")) {
    RequireObject(*account);
    UserAccountInfo info;
    info.PlayFabId = Text(*account, "PlayFabId");
    if (const Json* custom = Member(*account, "CustomIdInfo"))
      info.CustomIdInfo = UserCustomIdInfo{Text(*custom, "CustomId")};
    if (const Json* facebook = Member(*account, "FacebookInfo")) {
      info.FacebookInfo = UserFacebookInfo{Text(*facebook, "FacebookId"), Text(*facebook, "FullName")};
    }
    payload.AccountInfo = std::move(info);
  }
  return payload;
}

// Starts from an explicit array because a default `Json` is null; an empty list would otherwise
// come out as null instead of [].
Json Keys(const std::vector<std::string>& keys) {
  Json list = Json::array();
  for (const std::string& key : keys) list.push_back(key);
  return list;
}

}  // namespace

Json ToWire(const LoginWithCustomIDRequest& request) {
  // A braced list whose elements are all pairs starting with a string becomes a JSON object, so
  // {{"CustomId", "a"}, {"TitleId", "b"}} is sent as {"CustomId":"a","TitleId":"b"}.
  Json json{{"CustomId", request.CustomId}, {"TitleId", request.TitleId}, {"CreateAccount", request.CreateAccount}};
  // Without parameters the member is left out altogether, not sent as null or as two false flags.
  if (request.InfoRequestParameters) {
    json["InfoRequestParameters"] = {{"GetPlayerProfile", request.InfoRequestParameters->GetPlayerProfile},
                                     {"GetUserAccountInfo", request.InfoRequestParameters->GetUserAccountInfo}};
  }
  return json;
}

Json ToWire(const LoginWithFacebookRequest& request) {
  Json json{{"AccessToken", request.AccessToken}, {"TitleId", request.TitleId}};
  if (request.InfoRequestParameters) {
    json["InfoRequestParameters"] = {{"GetPlayerProfile", request.InfoRequestParameters->GetPlayerProfile},
                                     {"GetUserAccountInfo", request.InfoRequestParameters->GetUserAccountInfo}};
  }
  return json;
}

Json ToWire(const LinkFacebookAccountRequest& request) {
  return {{"AccessToken", request.AccessToken}, {"ForceLink", request.ForceLink}};
}

// `Json::object()` serialises as {}, whereas a default `Json` would be sent as null.
Json ToWire(const UnlinkFacebookAccountRequest&) { return Json::object(); }

// The device keys differ by platform: `AndroidDeviceId` and `AndroidDevice` here, `DeviceId` and
// `DeviceModel` for iOS. The two overloads therefore cannot share one body.
Json ToWire(const LinkAndroidDeviceIDRequest& request) {
  return {{"AndroidDeviceId", request.AndroidDeviceId},
          {"AndroidDevice", request.AndroidDevice},
          {"OS", request.OS},
          {"ForceLink", request.ForceLink}};
}

Json ToWire(const LinkIOSDeviceIDRequest& request) {
  return {{"DeviceId", request.DeviceId},
          {"DeviceModel", request.DeviceModel},
          {"OS", request.OS},
          {"ForceLink", request.ForceLink}};
}

Json ToWire(const LinkCustomIDRequest& request) {
  return {{"CustomId", request.CustomId}, {"ForceLink", request.ForceLink}};
}

Json ToWire(const GetPlayerProfileRequest& request) {
  Json json = Json::object();
  // An empty id is omitted, which makes the body {}, rather than sent as an empty string.
  if (!request.PlayFabId.empty()) json["PlayFabId"] = request.PlayFabId;
  return json;
}

Json ToWire(const UpdateUserTitleDisplayNameRequest& request) { return {{"DisplayName", request.DisplayName}}; }

Json ToWire(const ExecuteCloudScriptRequest& request) {
  // Indexed by the enum's numeric value, so the order here must follow the enumerators, counted
  // from 0. Adding or reordering an enumerator needs the same change in this table, or the wrong
  // word is sent or the index runs past the end.
  static constexpr const char* kRevisions[] = {"Live", "Latest", "Specific"};
  Json json{{"FunctionName", request.FunctionName}};
  if (!request.FunctionParameter.is_null()) json["FunctionParameter"] = request.FunctionParameter;
  json["RevisionSelection"] = kRevisions[static_cast<int>(request.RevisionSelection)];
  json["GeneratePlayStreamEvent"] = request.GeneratePlayStreamEvent;
  return json;
}

Json ToWire(const GetTitleDataRequest& request) {
  Json json = Json::object();
  if (!request.Keys.empty()) json["Keys"] = Keys(request.Keys);
  return json;
}

Json ToWire(const GetUserDataRequest& request) {
  Json json = Json::object();
  if (!request.Keys.empty()) json["Keys"] = Keys(request.Keys);
  return json;
}

// Writes and removals share one `Data` object, a removal being a null value. Removals go in
// second, so a key named in both lists is removed: with a and b in `Data` and b in `KeysToRemove`,
// a goes out with its value and b as null.
Json ToWire(const UpdateUserDataRequest& request) {
  Json data = Json::object();
  for (const auto& [key, value] : request.Data) data[key] = value;
  for (const std::string& key : request.KeysToRemove) data[key] = nullptr;
  return {{"Data", std::move(data)},
          {"Permission", request.Permission == UserDataPermission::Public ? "Public" : "Private"}};
}

Json ToWire(const UpdatePlayerStatisticsRequest& request) {
  Json list = Json::array();
  for (const StatisticUpdate& update : request.Statistics) {
    list.push_back({{"StatisticName", update.StatisticName}, {"Value", update.Value}});
  }
  return {{"Statistics", std::move(list)}};
}

Json ToWire(const GetPlayerStatisticsRequest& request) {
  Json json = Json::object();
  // Asking for all statistics is expressed by leaving the member out, not by sending an empty
  // array.
  if (!request.StatisticNames.empty()) json["StatisticNames"] = Keys(request.StatisticNames);
  return json;
}

// Every member is written even at its default, so an untouched request sends `StartPosition` 0,
// `MaxResultsCount` 10 and `Version` 0 explicitly.
Json ToWire(const GetLeaderboardRequest& request) {
  return {{"StatisticName", request.StatisticName},
          {"StartPosition", request.StartPosition},
          {"MaxResultsCount", request.MaxResultsCount},
          {"Version", request.Version}};
}

Json ToWire(const GetFriendLeaderboardRequest& request) {
  return {{"StatisticName", request.StatisticName},
          {"MaxResultsCount", request.MaxResultsCount},
          {"Version", request.Version},
          {"IncludeFacebookFriends", request.IncludeFacebookFriends}};
}

Json ToWire(const GetLeaderboardAroundPlayerRequest& request) {
  return {{"StatisticName", request.StatisticName},
          {"MaxResultsCount", request.MaxResultsCount},
          {"Version", request.Version}};
}

// The counterpart of `ReadPayload`: a key renamed in one must be renamed in the other, or payloads
// saved earlier lose that part silently. Unset parts are omitted and read back as unset.
Json ToWire(const GetPlayerCombinedInfoResultPayload& payload) {
  Json json = Json::object();
  if (payload.PlayerProfile) json["PlayerProfile"] = WriteProfile(*payload.PlayerProfile);
  if (payload.AccountInfo) {
    Json account{{"PlayFabId", payload.AccountInfo->PlayFabId}};
    if (payload.AccountInfo->CustomIdInfo)
      account["CustomIdInfo"] = {{"CustomId", payload.AccountInfo->CustomIdInfo->CustomId}};
    if (payload.AccountInfo->FacebookInfo) {
      account["FacebookInfo"] = {{"FacebookId", payload.AccountInfo->FacebookInfo->FacebookId},
                                 {"FullName", payload.AccountInfo->FacebookInfo->FullName}};
    }
    json["AccountInfo"] = std::move(account);
  }
  return json;
}

template <>
GetPlayerCombinedInfoResultPayload FromWire(const Json& json) {
  return ReadPayload(json);
}

template <>
LoginResult FromWire(const Json& json) {
  RequireObject(json);
  // The values fill the record by position. The first two are both strings, so swapping those
  // fields in the struct would still compile and would exchange the player id and the ticket.
  LoginResult result{Text(json, "PlayFabId"), Text(json, "SessionTicket"), Flag(json, "NewlyCreated"), std::nullopt};
  if (const Json* payload = Member(json, "InfoResultPayload")) result.InfoResultPayload = ReadPayload(*payload);
  return result;
}

// Nothing in a link or unlink answer is kept, so reading one only checks that it is an object.
template <>
LinkCustomIDResult FromWire(const Json& json) {
  RequireObject(json);
  return {};
}

template <>
LinkFacebookAccountResult FromWire(const Json& json) {
  RequireObject(json);
  return {};
}

template <>
UnlinkFacebookAccountResult FromWire(const Json& json) {
  RequireObject(json);
  return {};
}

template <>
LinkAndroidDeviceIDResult FromWire(const Json& json) {
  RequireObject(json);
  return {};
}

template <>
LinkIOSDeviceIDResult FromWire(const Json& json) {
  RequireObject(json);
  return {};
}

template <>
GetPlayerProfileResult FromWire(const Json& json) {
  RequireObject(json);
  GetPlayerProfileResult result;
  if (const Json* profile = Member(json, "PlayerProfile")) result.PlayerProfile = ReadProfile(*profile);
  return result;
}

template <>
UpdateUserTitleDisplayNameResult FromWire(const Json& json) {
  RequireObject(json);
  return {Text(json, "DisplayName")};
}

template <>
ExecuteCloudScriptResult FromWire(const Json& json) {
  RequireObject(json);
  ExecuteCloudScriptResult result;
  result.FunctionName = Text(json, "FunctionName");
  result.Revision = Number<int>(json, "Revision");
  // A script that returned null and an answer without a result look the same here: both leave
  // `FunctionResult` at its default.
  if (const Json* value = Member(json, "FunctionResult")) result.FunctionResult = *value;
  // A failure inside the script is handed over as data in the result, not thrown, so callers have
  // to look at `Error` even when reading succeeds.
  if (const Json* error = Member(json, "Error")) {
    RequireObject(*error);
    result.Error = ScriptExecutionError{Text(*error, "Error"), Text(*error, "Message"), Text(*error, "StackTrace")};
  }
  result.ExecutionTimeSeconds = Number<double>(json, "ExecutionTimeSeconds");
  return result;
}

template <>
GetTitleDataResult FromWire(const Json& json) {
  RequireObject(json);
  GetTitleDataResult result;
  if (const Json* data = Member(json, "Data")) {
    RequireObject(*data);
    // Values are read directly, not through `Text`, so a null value throws here where `Text` would
    // give an empty string.
    for (const auto& [key, value] : data->items()) result.Data[key] = value.get<std::string>();
  }
  return result;
}

template <>
GetUserDataResult FromWire(const Json& json) {
  RequireObject(json);
  GetUserDataResult result;
  if (const Json* data = Member(json, "Data")) {
    RequireObject(*data);
    for (const auto& [key, value] : data->items()) {
      RequireObject(value);
      // Only the exact word "Public" gives public; an absent, null or unknown permission falls
      // back to private.
      result.Data[key] = UserDataRecord{
          Text(value, "Value"), Text(value, "LastUpdated"),
          Text(value, "Permission") == "Public" ? UserDataPermission::Public : UserDataPermission::Private};
    }
  }
  return result;
}

template <>
UpdateUserDataResult FromWire(const Json& json) {
  RequireObject(json);
  return {Number<int>(json, "DataVersion")};
}

template <>
UpdatePlayerStatisticsResult FromWire(const Json& json) {
  RequireObject(json);
  return {};
}

template <>
GetPlayerStatisticsResult FromWire(const Json& json) {
  RequireObject(json);
  GetPlayerStatisticsResult result;
  if (const Json* list = Member(json, "Statistics")) {
    for (const Json& value : *list) {
      result.Statistics.push_back(
          {Text(value, "StatisticName"), Number<int>(value, "Value"), Number<int>(value, "Version")});
    }
  }
  return result;
}

template <>
GetLeaderboardResult FromWire(const Json& json) {
  RequireObject(json);
  GetLeaderboardResult result;
  result.Version = Number<int>(json, "Version");
  if (const Json* list = Member(json, "Leaderboard")) {
    // Entries keep the order of the answer, and `Position` comes from the row, not from its index:
    // if the first row says 20, entry 0 has position 20.
    for (const Json& row : *list) {
      RequireObject(row);
      PlayerLeaderboardEntry entry{Text(row, "PlayFabId"), Text(row, "DisplayName"), Number<int>(row, "Position"),
                                   Number<int>(row, "StatValue"), std::nullopt};
      if (const Json* profile = Member(row, "Profile")) entry.Profile = ReadProfile(*profile);
      result.Leaderboard.push_back(std::move(entry));
    }
  }
  return result;
}

}  // namespace packages::backend_client
