// The game's money functions under load: 64 concurrent clients spending, entering an instant lottery, claiming a
// one-time quest, claiming an offer's reward (confirmed by postbacks) and reading their wallets over loopback HTTP
// against the shipped server program, for LEAPRUN_LOAD_SECONDS (60 unless set). Server-function calls per second,
// median and 99th-percentile latency, on SQLite (one server process) and on PostgreSQL (one and two server processes on
// one database), with four clients playing as each player and with every client a player of its own; afterwards every
// wallet is audited against its ledger ("audit_problems" must be 0). PostgreSQL runs in a throwaway cluster (skipped
// when none can start).
//
// The rows without an offered rate are closed loops: each client sends its next call as soon as the last is answered,
// so they measure the servers' saturation throughput, and their mean latency is the clients divided by it. The paced
// rows offer a fixed rate ("offered" calls/s over all clients, each client on its own schedule) and count each
// call's latency from the time it was due: they measure the latency a player sees at that rate. A fresh server
// answers its first half second of calls far slower than later ones, so a paced row first plays the same load for
// three seconds (its p99 is "cold_p99_ms", and it is audited too) and then measures the servers warm.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PostgresCluster.h"
#include "ServerProcess.h"
#include "WalletLoad.h"
#include "backend/store/Database.h"
#include "backend/store/Store.h"

namespace {

constexpr int kClients = 64;
constexpr std::chrono::milliseconds kWarmUp{3000};

std::chrono::milliseconds LoadDuration() {
  const char* seconds = std::getenv("LEAPRUN_LOAD_SECONDS");
  return std::chrono::milliseconds(seconds != nullptr ? std::atoi(seconds) * 1000 : 60'000);
}

// Arguments: the engine (0 SQLite, 1 PostgreSQL), the number of server processes, the clients that play as one
// player (4: players' calls also wait on each other's wallet locks; 1: every client is a player of its own), and the
// calls per second offered (0: a closed loop).
void BM_WalletLoad(benchmark::State& state) {
  const bool postgres = state.range(0) == 1;
  const int processes = static_cast<int>(state.range(1));
  const int clientsPerPlayer = static_cast<int>(state.range(2));
  const double offered = static_cast<double>(state.range(3));
  std::string url;
  std::string folder;
  backend_testing::PostgresCluster* cluster = nullptr;
  if (postgres) {
    cluster = backend_testing::PostgresCluster::Shared();
    if (cluster == nullptr) {
      state.SkipWithError(("no PostgreSQL: " + backend_testing::PostgresCluster::SkipReason()).c_str());
      return;
    }
    url = cluster->CreateDatabase();
  } else {
    char pattern[] = "/tmp/leaprun-bench-XXXXXX";
    folder = mkdtemp(pattern);
    url = "sqlite:" + folder + "/backend.db";
  }
  {
    backend::Store store(backend::OpenDatabase(url));
    store.Migrate();
    backend_testing::PrepareLoadContent(store);
    std::vector<std::unique_ptr<backend_testing::ServerProcess>> servers;
    backend_testing::LoadPlan plan{.clients = kClients,
                                   .clientsPerPlayer = clientsPerPlayer,
                                   .duration = LoadDuration(),
                                   .callsPerSecond = offered};
    for (int i = 0; i < processes; ++i) {
      servers.push_back(std::make_unique<backend_testing::ServerProcess>(url, backend_testing::kLoadPostbackSecret));
      plan.ports.push_back(servers.back()->Port());
    }
    std::vector<std::string> problems;
    std::int64_t coldErrors = 0;
    if (offered > 0) {
      backend_testing::LoadPlan warmUp = plan;
      warmUp.duration = kWarmUp;
      const backend_testing::LoadReport cold = backend_testing::RunLoad(warmUp, store);
      problems = backend_testing::AuditWallets(store, cold);
      state.counters["cold_p99_ms"] = cold.p99Millis;
      coldErrors = cold.otherErrors + cold.unavailable;
    }
    backend_testing::LoadReport report;
    for (auto _ : state) report = backend_testing::RunLoad(plan, store);
    for (std::string& problem : backend_testing::AuditWallets(store, report)) problems.push_back(std::move(problem));
    for (const std::string& problem : problems) std::fprintf(stderr, "audit: %s\n", problem.c_str());
    if (report.otherErrors > 0) std::fprintf(stderr, "first error: %s\n", report.firstError.c_str());
    state.counters["calls_per_s"] = report.CallsPerSecond();
    state.counters["p50_ms"] = report.p50Millis;
    state.counters["p99_ms"] = report.p99Millis;
    state.counters["p999_ms"] = report.p999Millis;
    state.counters["calls"] = static_cast<double>(report.calls);
    state.counters["errors"] = static_cast<double>(report.otherErrors + report.unavailable + coldErrors);
    state.counters["audit_problems"] = static_cast<double>(problems.size());
  }
  if (cluster != nullptr) cluster->DropDatabase(url);
  if (!folder.empty()) std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WalletLoad)
    ->ArgNames({"postgres", "processes", "clients_per_player", "offered"})
    ->Args({0, 1, 4, 0})
    ->Args({0, 1, 1, 0})
    ->Args({0, 1, 4, 5000})
    ->Args({0, 1, 4, 6500})
    ->Args({1, 1, 4, 0})
    ->Args({1, 2, 4, 0})
    ->Args({1, 1, 1, 0})
    ->Args({1, 2, 1, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
