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
//
// With LEAPRUN_LOAD_PIN=1 every row runs pinned ("pinned" is 1): the first and the second server process each on a
// fixed set of a fifth of the cores, PostgreSQL and the clients on the rest (the layout is printed), so the
// one-process and two-process rows differ only in the server processes' cores.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CorePinning.h"
#include "PostgresCluster.h"
#include "ServerProcess.h"
#include "WalletLoad.h"
#include "backend/store/Database.h"
#include "backend/store/Store.h"

namespace {

constexpr int kClients = 64;
constexpr std::chrono::milliseconds kWarmUp{3000};

// Which cores the pinned rows give each server process, and the cores left to PostgreSQL and the clients.
struct CoreLayout {
  std::vector<std::vector<int>> servers;
  std::vector<int> rest;
};

std::string CoreList(const std::vector<int>& cores) {
  std::string text;
  for (const int core : cores) text += (text.empty() ? "" : ",") + std::to_string(core);
  return text;
}

// The layout of LEAPRUN_LOAD_PIN=1, or none.
const std::optional<CoreLayout>& PinnedLayout() {
  static const std::optional<CoreLayout> layout = []() -> std::optional<CoreLayout> {
    const char* pin = std::getenv("LEAPRUN_LOAD_PIN");
    if (pin == nullptr || std::string(pin) != "1") return std::nullopt;
    const std::vector<int> cores = backend_testing::AllowedCores();
    const std::size_t perServer = std::max<std::size_t>(1, cores.size() / 5);
    if (cores.size() < 2 * perServer + 1) return std::nullopt;
    CoreLayout pinned;
    for (std::size_t server = 0; server < 2; ++server) {
      pinned.servers.emplace_back(cores.begin() + static_cast<std::ptrdiff_t>(server * perServer),
                                  cores.begin() + static_cast<std::ptrdiff_t>((server + 1) * perServer));
    }
    pinned.rest.assign(cores.begin() + static_cast<std::ptrdiff_t>(2 * perServer), cores.end());
    std::fprintf(stderr, "pinned: server processes on cores %s and %s, PostgreSQL and the clients on %s\n",
                 CoreList(pinned.servers[0]).c_str(), CoreList(pinned.servers[1]).c_str(),
                 CoreList(pinned.rest).c_str());
    return pinned;
  }();
  return layout;
}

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
    if (PinnedLayout() && !cluster->PinTo(PinnedLayout()->rest)) {
      state.SkipWithError("cannot pin PostgreSQL's processes");
      return;
    }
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
      std::vector<int> cores;
      if (PinnedLayout()) cores = PinnedLayout()->servers[static_cast<std::size_t>(i) % PinnedLayout()->servers.size()];
      servers.push_back(
          std::make_unique<backend_testing::ServerProcess>(url, backend_testing::kLoadPostbackSecret, cores));
      plan.ports.push_back(servers.back()->Port());
    }
    // The clients are this thread's: they run where it does.
    const std::vector<int> allowed = backend_testing::AllowedCores();
    if (PinnedLayout()) backend_testing::PinToCores(0, PinnedLayout()->rest);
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
    backend_testing::PinToCores(0, allowed);
    for (const std::string& problem : problems) std::fprintf(stderr, "audit: %s\n", problem.c_str());
    if (report.otherErrors > 0) std::fprintf(stderr, "first error: %s\n", report.firstError.c_str());
    state.counters["calls_per_s"] = report.CallsPerSecond();
    state.counters["p50_ms"] = report.p50Millis;
    state.counters["p99_ms"] = report.p99Millis;
    state.counters["p999_ms"] = report.p999Millis;
    state.counters["calls"] = static_cast<double>(report.calls);
    state.counters["errors"] = static_cast<double>(report.otherErrors + report.unavailable + coldErrors);
    state.counters["audit_problems"] = static_cast<double>(problems.size());
    state.counters["pinned"] = PinnedLayout() ? 1 : 0;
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
