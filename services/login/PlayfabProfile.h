#pragma once

#include "core/interfaces/ICloudProfile.h"
#include "core/interfaces/INetworkManager.h"
#include "core/promises/Promise.h"
#include "engine/json/JsonField.h"
#include "engine/json/JsonRecord.h"
#include "packages/backend_client/AccountRecords.h"
#include "packages/backend_client/WireJson.h"

#include <memory>
#include <string>

namespace engine {
/// The backend's player information is kept in the local cache in its wire form.
template <>
struct JsonField<packages::backend_client::GetPlayerCombinedInfoResultPayload> {
  using Payload = packages::backend_client::GetPlayerCombinedInfoResultPayload;
  static void Write(const Payload& value, Json& out) { out = packages::backend_client::ToWire(value); }
  static void Check(const Json& in, JsonPath& path) {
    if (in.is_null()) return;
    if (!in.is_object()) path.Fail("an object", in);
    try {
      (void)packages::backend_client::FromWire<Payload>(in);
    } catch (const Json::exception&) {
      path.Fail("the backend's player information", in);
    }
  }
  static void Read(const Json& in, Payload& value) {
    value = in.is_null() ? Payload{} : packages::backend_client::FromWire<Payload>(in);
  }
};
}  // namespace engine

namespace Corvane::Playfab {
/// The player's backend profile: the information the last login answered with. Only `info` is stored in the local
/// cache (under "PlayfabProfile"); a profile read back from there has no avatar promise.
class PlayfabProfile : public Core::ICloudProfile {
 public:
  PlayfabProfile() = default;
  /// Starts the avatar download when the information has an avatar address; `network` may be null (no download).
  PlayfabProfile(packages::backend_client::GetPlayerCombinedInfoResultPayload payload, Core::INetworkManager* network);

  /// The player's id; empty without a player profile.
  std::string Id() const override;
  std::string DisplayName() const override;
  /// The linked Facebook profile; else, for an account linked to Facebook, one named after the account (kept for
  /// later calls); else null.
  std::shared_ptr<Core::FacebookProfile> GetFacebookProfile() const override;
  /// Null for a profile read from the cache; pending while there is no avatar to download.
  Core::Ref<Core::IPromise<std::shared_ptr<engine::Texture2D>>> Avatar() override { return avatar; }
  void UnlinkFacebookProfile() override;
  bool LinkedToFacebook() const override;
  /// Keeps the profile and records its id as the account's Facebook id; its name follows once it resolves.
  void LinkFacebookProfile(std::shared_ptr<Core::FacebookProfile> profile) override;

  /// Writes the display name into the player profile; nothing without one.
  void SetName(const std::string& displayName);

  packages::backend_client::GetPlayerCombinedInfoResultPayload info;

  ENGINE_RECORD(PlayfabProfile, info)

 private:
  Core::Ref<Core::Promise<std::shared_ptr<engine::Texture2D>>> avatar;
  mutable std::shared_ptr<Core::FacebookProfile> facebookProfile;
  // Ends with the profile: the avatar download may answer after it is replaced.
  std::shared_ptr<char> lifetime = std::make_shared<char>();
};
}  // namespace Corvane::Playfab
