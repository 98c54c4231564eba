#pragma once

#include "core/interfaces/IPhysics2DClick.h"
#include "core/modules/IModule.h"
#include "core/modules/ModuleAttributes.h"

namespace Corvane::Core {
/// Pointer routing between the UI and 2D physics objects (nothing implements it).
class IEventManager : public virtual IModule {
 public:
  static constexpr std::string_view moduleGroup = ModuleGroups::Core;

  virtual bool IsPointerHandledByUI() const = 0;
  virtual void Register(IPhysics2DClick* physics2DClick) = 0;
  virtual bool IsPhysics2DClicked() = 0;
};
}  // namespace Corvane::Core
