/*
 * Wraps the account information a login returned and answers identity, avatar and Facebook
 * questions from it. The constructor starts the avatar download, whose result reaches callers
 * through a shared promise. The Facebook link is held twice, in the account information and in a
 * profile object built on first request, and linking and unlinking change both together.
 */
#include "services/login/PlayfabProfile.h"

#include <utility>

namespace Corvane::Playfab {
using packages::backend_client::GetPlayerCombinedInfoResultPayload;
using packages::backend_client::UserAccountInfo;
using packages::backend_client::UserFacebookInfo;

PlayfabProfile::PlayfabProfile(GetPlayerCombinedInfoResultPayload payload, Core::INetworkManager* network)
    : info(std::move(payload)), avatar(Core::Promise<std::shared_ptr<engine::Texture2D>>::Create()) {
  if (network == nullptr || !info.PlayerProfile || info.PlayerProfile->AvatarUrl.empty()) return;
  // The callback holds the promise and not the profile, so a download that ends after the profile
  // is gone still has a valid target.
  network->DownloadImage(info.PlayerProfile->AvatarUrl)
      ->Done([promise = avatar](const std::shared_ptr<engine::Texture2D>& texture) {
        if (promise->CurrentState() == Core::PromiseState::Pending) promise->Resolve(texture);
      });
}

std::string PlayfabProfile::Id() const { return info.PlayerProfile ? info.PlayerProfile->PlayerId : std::string(); }

std::string PlayfabProfile::DisplayName() const {
  return info.PlayerProfile ? info.PlayerProfile->DisplayName : std::string();
}

std::shared_ptr<Core::FacebookProfile> PlayfabProfile::GetFacebookProfile() const {
  if (facebookProfile) return facebookProfile;
  if (!LinkedToFacebook()) return nullptr;
  facebookProfile = std::make_shared<Core::FacebookProfile>();
  facebookProfile->SetId(info.AccountInfo->FacebookInfo->FacebookId);
  facebookProfile->SetName(Core::Promise<std::string>::Resolved(info.AccountInfo->FacebookInfo->FullName));
  return facebookProfile;
}

void PlayfabProfile::UnlinkFacebookProfile() {
  // Clearing only the account side would leave GetFacebookProfile returning the kept object;
  // clearing only the object would let it be rebuilt from the account.
  if (info.AccountInfo) info.AccountInfo->FacebookInfo.reset();
  facebookProfile.reset();
}

bool PlayfabProfile::LinkedToFacebook() const {
  return info.AccountInfo && info.AccountInfo->FacebookInfo && !info.AccountInfo->FacebookInfo->FacebookId.empty();
}

void PlayfabProfile::LinkFacebookProfile(std::shared_ptr<Core::FacebookProfile> profile) {
  facebookProfile = std::move(profile);
  if (!info.AccountInfo) info.AccountInfo = UserAccountInfo{};
  // A null profile is recorded with an empty id, which LinkedToFacebook reads as not linked.
  info.AccountInfo->FacebookInfo = UserFacebookInfo{facebookProfile ? facebookProfile->Id() : std::string(), {}};
  if (!facebookProfile || !facebookProfile->Name()) return;
  facebookProfile->Name()->Done([this, living = std::weak_ptr<char>(lifetime)](const std::string& name) {
    // The name may arrive after an unlink has removed the record.
    if (!living.expired() && info.AccountInfo && info.AccountInfo->FacebookInfo) {
      info.AccountInfo->FacebookInfo->FullName = name;
    }
  });
}

void PlayfabProfile::SetName(const std::string& displayName) {
  if (info.PlayerProfile) info.PlayerProfile->DisplayName = displayName;
}
}  // namespace Corvane::Playfab
