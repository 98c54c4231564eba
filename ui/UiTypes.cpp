#include "ui/UiTypes.h"

#include "core/app/CoreModuleTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "ui/lists/Element.h"
#include "ui/lists/ElementSet.h"
#include "ui/lists/InfiniteElementSet.h"
#include "ui/widgets/StarBar.h"
#include "ui/widgets/StarElement.h"
#include "ui/widgets/Toolbar.h"
#include "ui/widgets/ToolbarButton.h"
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
  registry.Register<Utils::UI::Element>();
  registry.Register<Utils::UI::ElementSet>();
  registry.Register<Utils::UI::InfiniteElementSet>().Base<Utils::UI::ElementSet>();
  registry.Register<Utils::UI::Toolbar>();
  registry.Register<Utils::UI::ToolbarButton>().Base<Utils::UI::Element>();
  registry.Register<Utils::UI::StarBar>().Base<Utils::UI::Element>();
  registry.Register<Utils::UI::StarElement>().Base<Utils::UI::Element>();
}
}  // namespace Corvane::Windows
