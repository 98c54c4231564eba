#pragma once

#include "core/modules/IModule.h"

namespace Corvane::Core {
/// Marks the module that logs advert requests; it has no operations of its own.
class IAdsLogger : public virtual IModule {};
}  // namespace Corvane::Core
