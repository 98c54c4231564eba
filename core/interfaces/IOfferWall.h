#pragma once

#include "core/events/HandlerList.h"
#include "core/events/IStatefulEvent.h"
#include "core/modules/IModule.h"

namespace Corvane::Core {
/// An external offer wall (nothing implements it).
class IOfferWall : public virtual IModule {
 public:
  virtual HandlerList<>& OnWallClosed() = 0;
  virtual HandlerList<>& OnWallOpened() = 0;
  virtual bool Show() = 0;
  virtual IStatefulEvent<bool>& IsOfferAvailable() = 0;
};
}  // namespace Corvane::Core
