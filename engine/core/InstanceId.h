#pragma once

#include <cstdint>

namespace engine {

/// Identifies one engine object for the life of the process; never reused, 0 is "none".
using InstanceId = std::int64_t;

}  // namespace engine
