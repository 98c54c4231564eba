#pragma once

#include "core/modules/IModule.h"

namespace Corvane::Core {
/// A marker interface with no operations; nothing implements it.
class IFirebase : public virtual IModule {};
}  // namespace Corvane::Core
