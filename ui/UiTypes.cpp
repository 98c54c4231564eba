#include "ui/UiTypes.h"

#include "core/app/CoreModuleTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "ui/windows/RootCanvas.h"
#include "ui/windows/TopBar.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowCover.h"
#include "ui/windows/WindowsManager.h"

namespace Corvane::Windows {
void UiTypes::Register(engine::TypeRegistry& registry) {
  Core::CoreModuleTypes::RegisterModule<WindowsManager, Core::BehaviourModule, Core::IWindowsManager>(registry,
                                                                                                      "WindowsManager");
  registry.Register<Window>();
  registry.Register<RootCanvas>();
  registry.Register<TopBar>();
  registry.Register<WindowCover>();
}
}  // namespace Corvane::Windows
