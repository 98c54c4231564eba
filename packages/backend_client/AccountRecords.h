#pragma once

#include <optional>
#include <string>

namespace packages::backend_client {

/// Which parts of the player's information a login answers with.
struct GetPlayerCombinedInfoRequestParams {
  bool GetPlayerProfile = false;
  bool GetUserAccountInfo = false;
};

/// A player's public profile.
struct PlayerProfileModel {
  std::string PlayerId;
  std::string DisplayName;
  std::string AvatarUrl;
};

struct UserCustomIdInfo {
  std::string CustomId;
};

struct UserFacebookInfo {
  std::string FacebookId;
  std::string FullName;
};

struct UserAccountInfo {
  std::string PlayFabId;
  std::optional<UserCustomIdInfo> CustomIdInfo;
  std::optional<UserFacebookInfo> FacebookInfo;
};

/// The player's information a login answers with; each part is present when it was asked for.
struct GetPlayerCombinedInfoResultPayload {
  std::optional<PlayerProfileModel> PlayerProfile;
  std::optional<UserAccountInfo> AccountInfo;
};

struct LoginWithCustomIDRequest {
  std::string CustomId;
  std::string TitleId;
  bool CreateAccount = false;
  std::optional<GetPlayerCombinedInfoRequestParams> InfoRequestParameters;
};

struct LoginResult {
  std::string PlayFabId;
  std::string SessionTicket;
  bool NewlyCreated = false;
  std::optional<GetPlayerCombinedInfoResultPayload> InfoResultPayload;
};

struct LinkCustomIDRequest {
  std::string CustomId;
  bool ForceLink = false;
};

struct LinkCustomIDResult {};

/// Logs in to the account linked to a Facebook sign-in; the server checks the token and keeps none of it.
struct LoginWithFacebookRequest {
  std::string AccessToken;
  std::string TitleId;
  std::optional<GetPlayerCombinedInfoRequestParams> InfoRequestParameters;
};

/// Links the Facebook sign-in of the token to the logged-in account.
struct LinkFacebookAccountRequest {
  std::string AccessToken;
  bool ForceLink = false;
};

struct LinkFacebookAccountResult {};

struct UnlinkFacebookAccountRequest {};

struct UnlinkFacebookAccountResult {};

struct LinkAndroidDeviceIDRequest {
  std::string AndroidDeviceId;
  std::string AndroidDevice;
  std::string OS;
  bool ForceLink = false;
};

struct LinkAndroidDeviceIDResult {};

struct LinkIOSDeviceIDRequest {
  std::string DeviceId;
  std::string DeviceModel;
  std::string OS;
  bool ForceLink = false;
};

struct LinkIOSDeviceIDResult {};

struct GetPlayerProfileRequest {
  /// Whose profile; the caller's own when empty.
  std::string PlayFabId;
};

struct GetPlayerProfileResult {
  std::optional<PlayerProfileModel> PlayerProfile;
};

struct UpdateUserTitleDisplayNameRequest {
  std::string DisplayName;
};

struct UpdateUserTitleDisplayNameResult {
  std::string DisplayName;
};

}  // namespace packages::backend_client
