#pragma once

#include "core/boot/AppBoot.h"
#include "rewards/sdk/ZentavoApp.h"

namespace ZentavoSDK {

/// The boot component of the rewards SDK's application; `Zentavo::Init` starts it.
class ZentavoAppBoot : public Corvane::Core::AppBoot<ZentavoApp> {
  ENGINE_TYPE(ZentavoAppBoot)
};

}  // namespace ZentavoSDK
