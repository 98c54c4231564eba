#include "support/VirtualDisplay.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace testing_support {

namespace {

constexpr int kStartTimeoutMs = 15000;

// Keeps Mesa's software GL driver loaded for the whole process: each window would otherwise load and unload it
// again, and what it keeps at exit could not be traced to it by the leak checker once it is unloaded.
void KeepGlDriverLoaded() {
  for (const char* path :
       {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
        "/usr/lib64/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"}) {
    if (dlopen(path, RTLD_NOW | RTLD_NODELETE)) return;
  }
}

}  // namespace

VirtualDisplay& VirtualDisplay::Shared() {
  static VirtualDisplay display;
  return display;
}

VirtualDisplay::VirtualDisplay() {
  if (StartXvfb()) {
    setenv("DISPLAY", name_.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    KeepGlDriverLoaded();
    available_ = true;
    return;
  }
  const char* existing = std::getenv("DISPLAY");
  if (existing && *existing) {
    name_ = existing;
    setenv("SDL_VIDEODRIVER", "x11", 1);
    available_ = true;
    reason_.clear();
    return;
  }
  reason_ = "no X display: DISPLAY is not set and Xvfb did not start (" + reason_ + ")";
}

VirtualDisplay::~VirtualDisplay() {
  if (server_ > 0) {
    kill(server_, SIGTERM);
    int status = 0;
    waitpid(server_, &status, 0);
  }
}

bool VirtualDisplay::StartXvfb() {
  int fds[2];
  if (pipe(fds) != 0) {
    reason_ = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  const std::string writeFd = std::to_string(fds[1]);
  std::vector<std::string> args = {"Xvfb",         "-displayfd", writeFd, "-screen", "0",
                                   "1280x1024x24", "-nolisten",  "tcp",   "-noreset"};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  // Quiet: the server's start-up chatter is not the tests' output.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    reason_ = std::string("Xvfb: ") + std::strerror(spawned);
    return false;
  }
  server_ = pid;

  // The server writes its display number and a newline once it accepts connections.
  std::string number;
  pollfd waiter{fds[0], POLLIN, 0};
  while (number.find('\n') == std::string::npos) {
    if (poll(&waiter, 1, kStartTimeoutMs) <= 0) break;
    char buffer[16];
    const ssize_t got = read(fds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    number.append(buffer, static_cast<std::size_t>(got));
  }
  close(fds[0]);
  if (number.find('\n') == std::string::npos) {
    reason_ = "Xvfb did not report a display";
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
    server_ = -1;
    return false;
  }
  number.erase(number.find('\n'));
  name_ = ":" + number;
  return true;
}

}  // namespace testing_support
