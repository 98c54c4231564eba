#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace backend_testing {

/// The shipped server program running as a child process on a database, serving plain HTTP on loopback; stopped
/// (SIGTERM) when destroyed. `Kill` ends it as a crash would, and `Start` again serves the same port.
class ServerProcess {
 public:
  /// Starts the program on `databaseUrl` on a free port; `Port` is 0 when it did not start. With
  /// `offerPostbackSecret`, the program also takes the offer providers' postbacks signed with it. With `cores`, the
  /// program runs on those cores only.
  explicit ServerProcess(std::string databaseUrl, std::string offerPostbackSecret = {}, std::vector<int> cores = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  /// Starts the program again after `Kill` or `Stop`, on the port it served before; false when it did not start.
  bool Start();
  /// SIGKILL, and waits for the process to end.
  void Kill();
  /// SIGTERM, and waits for the process to end; true when it exited cleanly.
  bool Stop();

  int Port() const { return port_; }
  bool Running() const { return pid_ > 0; }

 private:
  void Reap();

  std::string databaseUrl_;
  std::string offerPostbackSecret_;
  std::vector<int> cores_;
  pid_t pid_ = -1;
  int output_ = -1;
  int port_ = 0;
};

}  // namespace backend_testing
