/*
 * Contract for logging a player in and out through Facebook, where a login's outcome comes back
 * through a promise and the profile through an event or a getter.
 */
#pragma once

#include "core/events/HandlerList.h"
#include "core/interfaces/FacebookAuthResult.h"
#include "core/interfaces/FacebookProfile.h"
#include "core/memory/Ref.h"
#include "core/modules/IModule.h"
#include "core/promises/IPromise.h"

#include <memory>

namespace Corvane::Core {
/// A Facebook login provider (nothing implements it).
class IFacebookProfile : public virtual IModule {
 public:
  // Handlers get a reference to the shared pointer, so one that keeps the profile after the call
  // must copy the pointer.
  virtual HandlerList<const std::shared_ptr<FacebookProfile>&>& OnLogin() = 0;
  virtual std::shared_ptr<FacebookProfile> Profile() = 0;
  virtual Ref<IPromise<FacebookAuthResult>> Login() = 0;
  virtual void Logout() = 0;
};
}  // namespace Corvane::Core
