#pragma once

#include "engine/json/Json.h"
#include "packages/backend_client/AccountRecords.h"
#include "packages/backend_client/CloudScriptRecords.h"
#include "packages/backend_client/DataRecords.h"
#include "packages/backend_client/StatisticsRecords.h"

namespace packages::backend_client {

/// The records' JSON on the wire. Requests are written with `ToWire`; results are read with `FromWire<T>`, which
/// leaves absent members at their defaults and throws `engine::Json::exception` for a member of the wrong type.
engine::Json ToWire(const LoginWithCustomIDRequest& request);
engine::Json ToWire(const LinkCustomIDRequest& request);
engine::Json ToWire(const LoginWithFacebookRequest& request);
engine::Json ToWire(const LinkFacebookAccountRequest& request);
engine::Json ToWire(const UnlinkFacebookAccountRequest& request);
engine::Json ToWire(const LinkAndroidDeviceIDRequest& request);
engine::Json ToWire(const LinkIOSDeviceIDRequest& request);
engine::Json ToWire(const GetPlayerProfileRequest& request);
engine::Json ToWire(const UpdateUserTitleDisplayNameRequest& request);
engine::Json ToWire(const ExecuteCloudScriptRequest& request);
engine::Json ToWire(const GetTitleDataRequest& request);
engine::Json ToWire(const GetUserDataRequest& request);
engine::Json ToWire(const UpdateUserDataRequest& request);
engine::Json ToWire(const UpdatePlayerStatisticsRequest& request);
engine::Json ToWire(const GetPlayerStatisticsRequest& request);
engine::Json ToWire(const GetLeaderboardRequest& request);
engine::Json ToWire(const GetFriendLeaderboardRequest& request);
engine::Json ToWire(const GetLeaderboardAroundPlayerRequest& request);
/// Also the form a login's player information is kept in.
engine::Json ToWire(const GetPlayerCombinedInfoResultPayload& payload);

template <class T>
T FromWire(const engine::Json& json);

}  // namespace packages::backend_client
