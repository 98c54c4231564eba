#include "core/CoreTypes.h"

#include "core/dispatcher/Dispatcher.h"
#include "core/modules/ModuleConfig.h"
#include "core/utils/SecurityConfig.h"
#include "engine/assets/TypeRegistry.h"

namespace Corvane::Core
{
    void CoreTypes::Register(engine::TypeRegistry& registry)
    {
        registry.Register<Dispatcher>();
        registry.Register<ModuleConfig>();
        registry.Register<SecurityConfig>();
    }
}
