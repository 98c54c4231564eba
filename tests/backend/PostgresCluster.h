#pragma once

#include <memory>
#include <string>
#include <vector>

namespace backend_testing {

/// A throwaway PostgreSQL cluster on a loopback port, for tests of the PostgreSQL store. It runs as the `postgres`
/// user when the tests run as root (initdb refuses root), with fsync off.
///
/// One cluster serves a whole test program. Under ctest, where every test is its own process, the processes share
/// one cluster (LEAPRUN_SHARED_POSTGRES=1): the first starts it in a folder named after the test program, and the
/// cleanup test stops it. Run alone, a program stops its own cluster when it exits.
class PostgresCluster {
 public:
  /// The cluster, started on first use; null when none can start (`SkipReason` says why).
  static PostgresCluster* Shared();
  static const std::string& SkipReason();

  /// A cluster of the caller's own, never shared, whose acknowledged commits survive a crash of its server: for
  /// tests that stop the server mid-work. Null when none can start (`SkipReason` says why).
  static std::unique_ptr<PostgresCluster> StartOwn();

  /// Stops the server at once, as a crash would (no shutdown checkpoint; the data folder stays).
  void Crash();
  /// Starts the server again on the same port after `Crash`; it recovers from its log first.
  bool Restart();

  /// Stops the shared cluster of this program and removes its folder (the ctest cleanup step).
  static void StopShared();

  /// Creates a new empty database and returns its libpq URI.
  std::string CreateDatabase();
  /// Drops a database made by `CreateDatabase`.
  void DropDatabase(const std::string& uri);

  int Port() const { return port_; }

  /// Keeps the running server, its processes and every process it starts from now on (each connection's) on
  /// `cores`; false when the server could not be found or pinned.
  bool PinTo(const std::vector<int>& cores);

  ~PostgresCluster();

 private:
  PostgresCluster() = default;

  std::string folder_;
  int port_ = 0;
  bool owned_ = false;
  bool durable_ = false;
};

}  // namespace backend_testing
