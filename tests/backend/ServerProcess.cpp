#include "ServerProcess.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace backend_testing {
namespace {

constexpr const char* kListening = "leaprun-server: listening on http://127.0.0.1:";
constexpr std::string_view kPostbackSecretVariable = "LEAPRUN_OFFER_POSTBACK_SECRET=";

// The first line the program writes; empty when it ends before writing one.
std::string ReadLine(int fd) {
  std::string line;
  char c = 0;
  while (read(fd, &c, 1) == 1 && c != '\n') line.push_back(c);
  return line;
}

}  // namespace

ServerProcess::ServerProcess(std::string databaseUrl, std::string offerPostbackSecret, std::vector<int> cores)
    : databaseUrl_(std::move(databaseUrl)),
      offerPostbackSecret_(std::move(offerPostbackSecret)),
      cores_(std::move(cores)) {
  if (!Start()) port_ = 0;
}

ServerProcess::~ServerProcess() {
  if (Running()) Stop();
}

bool ServerProcess::Start() {
  if (Running()) return true;
  std::vector<std::string> args{LEAPRUN_SERVER_PROGRAM, "--db", databaseUrl_, "--bind", "127.0.0.1", "--port",
                                std::to_string(port_)};
  // The environment is built before the fork: the child of a threaded process only calls what is safe there.
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (std::string_view(*variable).starts_with(kPostbackSecretVariable)) continue;
    environment.emplace_back(*variable);
  }
  if (!offerPostbackSecret_.empty()) environment.push_back(std::string(kPostbackSecretVariable) + offerPostbackSecret_);
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  cpu_set_t cores;
  CPU_ZERO(&cores);
  for (const int core : cores_) CPU_SET(core, &cores);
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (child == 0) {
    // The log (standard error) is dropped: a store that is down logs every failed request.
    dup2(fds[1], 1);
    close(fds[0]);
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, 2);
    if (!cores_.empty()) sched_setaffinity(0, sizeof(cores), &cores);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(fds[1]);
  output_ = fds[0];  // kept open until the process ends, so its last line never meets a closed pipe
  const std::string line = ReadLine(output_);
  pid_ = child;
  if (line.rfind(kListening, 0) != 0) {
    Kill();
    return false;
  }
  port_ = std::stoi(line.substr(std::string(kListening).size()));
  return true;
}

void ServerProcess::Kill() {
  if (!Running()) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  Reap();
}

bool ServerProcess::Stop() {
  if (!Running()) return true;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  Reap();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void ServerProcess::Reap() {
  pid_ = -1;
  close(output_);
  output_ = -1;
}

}  // namespace backend_testing
