#pragma once

#include "core/interfaces/IPhysics2DClick.h"
#include "core/modules/IModule.h"

namespace Corvane::Core
{
    /// Pointer routing between the UI and 2D physics objects (nothing implements it).
    class IEventManager : public virtual IModule
    {
    public:
        virtual bool IsPointerHandledByUI() const = 0;
        virtual void Register(IPhysics2DClick* physics2DClick) = 0;
        virtual bool IsPhysics2DClicked() = 0;
    };
}
