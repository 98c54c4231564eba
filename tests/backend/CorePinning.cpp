/*
 * Wraps the Linux affinity calls and a scan of /proc: list the cores the calling thread may use,
 * find the processes a parent has started, and hold a process on chosen cores. Failures come back
 * as false or an empty list.
 */
#include "CorePinning.h"

#include <sched.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace backend_testing {

bool PinToCores(pid_t pid, const std::vector<int>& cores) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (const int core : cores) CPU_SET(core, &set);
  return sched_setaffinity(pid, sizeof(set), &set) == 0;
}

std::vector<int> AllowedCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> cores;
  if (sched_getaffinity(0, sizeof(set), &set) != 0) return cores;
  for (int core = 0; core < CPU_SETSIZE; ++core) {
    if (CPU_ISSET(core, &set)) cores.push_back(core);
  }
  return cores;
}

std::vector<pid_t> ChildProcesses(pid_t parent) {
  std::vector<pid_t> children;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    // /proc/PID/stat: "PID (COMMAND) STATE PPID ..."; the command may hold spaces and parentheses.
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    // A process can end between the listing and this read; it is then left out.
    if (!std::getline(stat, line)) continue;
    // Searching from the end copes with a command such as "a) b": "7 (a) b) S 3" leaves " S 3", so
    // state S and parent 3.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    long ppid = 0;
    std::istringstream rest(line.substr(close + 1));
    if (rest >> state >> ppid && ppid == parent) children.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return children;
}

}  // namespace backend_testing
