#pragma once

#include "core/interfaces/FacebookProfile.h"
#include "core/memory/Ref.h"
#include "core/promises/IPromise.h"

#include <memory>
#include <string>

namespace engine {
class Texture2D;
}

namespace Corvane::Core {
/// The player's backend profile (not a module).
class ICloudProfile {
 public:
  virtual ~ICloudProfile() = default;

  /// The player's backend id.
  virtual std::string Id() const = 0;
  virtual std::string DisplayName() const = 0;
  /// The linked Facebook profile, or null.
  virtual std::shared_ptr<FacebookProfile> GetFacebookProfile() const = 0;
  virtual Ref<IPromise<std::shared_ptr<engine::Texture2D>>> Avatar() = 0;
  /// Forgets the linked Facebook profile.
  virtual void UnlinkFacebookProfile() = 0;
  virtual bool LinkedToFacebook() const = 0;
  virtual void LinkFacebookProfile(std::shared_ptr<FacebookProfile> facebookProfile) = 0;
};
}  // namespace Corvane::Core
