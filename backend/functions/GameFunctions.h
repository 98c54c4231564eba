#pragma once

#include "backend/service/FunctionRegistry.h"

namespace backend {

/// The game's server functions, as the server program and the embedded server serve them. Each game feature adds
/// its functions here.
FunctionRegistry GameFunctions();

}  // namespace backend
