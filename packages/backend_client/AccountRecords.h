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
