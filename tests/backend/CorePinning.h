#pragma once

#include <sys/types.h>

#include <vector>

namespace backend_testing {

/// Keeps the process (or thread) `pid` on `cores` (0 is the calling thread); false when the system refused. Threads
/// and processes it starts afterwards inherit the set.
bool PinToCores(pid_t pid, const std::vector<int>& cores);

/// The cores the calling thread may run on.
std::vector<int> AllowedCores();

/// The processes whose parent is `parent`, read from /proc.
std::vector<pid_t> ChildProcesses(pid_t parent);

}  // namespace backend_testing
