/*
 * Links, unlinks and logs in through promises, with a plain query for the linked state and an
 * event for logins.
 */
#pragma once

#include "core/events/HandlerList.h"
#include "core/interfaces/CloudActionResult.h"
#include "core/interfaces/FacebookProfile.h"
#include "core/memory/Ref.h"
#include "core/modules/IModule.h"
#include "core/promises/IPromise.h"

#include <memory>

namespace Corvane::Core {
/// Facebook linking of the backend account.
class IFacebookCloudAuthentication : public virtual IModule {
 public:
  virtual std::shared_ptr<FacebookProfile> Profile() = 0;
  virtual Ref<IPromise<std::shared_ptr<FacebookProfile>>> LinkAccount() = 0;
  virtual Ref<IPromise<>> UnlinkAccount() = 0;
  // Failures such as `Timeout` are also result values, so a resolved promise alone does not prove
  // a login.
  virtual Ref<IPromise<CloudActionResult>> Login() = 0;
  virtual bool IsLinked() = 0;
  virtual HandlerList<>& OnLogin() = 0;
};
}  // namespace Corvane::Core
