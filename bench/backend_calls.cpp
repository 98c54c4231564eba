// The backend under load: server-function calls per second from 64 concurrent clients over loopback HTTP (median
// and 99th-percentile latency), on SQLite, on PostgreSQL, and on two server processes sharing one PostgreSQL; and
// the store's size per 10,000 players. PostgreSQL runs in a throwaway cluster (skipped when none can start).
//
// Each call is "SpendCoins": it reads the player's balance from user data and writes it back less one, the shape of
// the game's wallet functions.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "PostgresCluster.h"
#include "backend/http/HttpServer.h"
#include "backend/service/Service.h"
#include "backend/store/Database.h"
#include "backend/store/SqliteDatabase.h"
#include "backend/store/Store.h"

namespace {

using engine::Json;

constexpr int kClients = 64;
constexpr int kCallsPerClient = 40;

backend::FunctionRegistry BenchFunctions() {
  backend::FunctionRegistry functions;
  functions.Add("SpendCoins", [](backend::FunctionContext& context, const Json&) {
    auto data = context.store.GetUserData(context.playerId, {"coins"});
    const int coins = data.contains("coins") ? std::stoi(data.at("coins").value) : 1000;
    context.store.UpdateUserData(context.playerId, {{"coins", std::to_string(coins - 1)}}, "Private",
                                 context.nowMillis);
    return Json{{"coins", coins - 1}};
  });
  return functions;
}

std::string TempFolder() {
  char pattern[] = "/tmp/leaprun-bench-XXXXXX";
  return mkdtemp(pattern);
}

// A database URL for the engine, and how to drop it afterwards.
struct BenchDatabase {
  explicit BenchDatabase(bool postgres) {
    if (postgres) {
      cluster = backend_testing::PostgresCluster::Shared();
      if (cluster) url = cluster->CreateDatabase();
    } else {
      folder = TempFolder();
      url = "sqlite:" + folder + "/backend.db";
    }
  }
  ~BenchDatabase() {
    if (cluster && !url.empty()) cluster->DropDatabase(url);
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }
  backend_testing::PostgresCluster* cluster = nullptr;
  std::string folder;
  std::string url;
};

// 64 clients, each logged in as its own player on one of `ports` (round robin), calling the function as fast as the
// server answers; sets the rate and the latency percentiles.
void Drive(benchmark::State& state, const std::vector<int>& ports) {
  std::vector<std::string> tickets(kClients);
  for (int c = 0; c < kClients; ++c) {
    httplib::Client client("127.0.0.1", ports[c % ports.size()]);
    const std::string body = R"({"CustomId":"bench-)" + std::to_string(c) + R"(","CreateAccount":true})";
    auto result = client.Post("/Client/LoginWithCustomID", body, "application/json");
    if (!result) {
      state.SkipWithError("login failed");
      return;
    }
    tickets[c] = Json::parse(result->body)["data"]["SessionTicket"];
  }
  std::vector<double> latencies;
  double seconds = 0;
  std::atomic<int> failures{0};
  for (auto _ : state) {
    std::vector<std::vector<double>> perClient(kClients);
    // Every client opens its connection with one untimed call first: the measure is of calls, not of connecting.
    // (The connections still come in one burst of 64, as when many players start at once.)
    std::atomic<int> connected{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int c = 0; c < kClients; ++c) {
      threads.emplace_back([&, c] {
        httplib::Client client("127.0.0.1", ports[c % ports.size()]);
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        const httplib::Headers headers{{"X-Authorization", tickets[c]}};
        client.Post("/Client/GetTitleData", headers, "{}", "application/json");
        ++connected;
        while (!go) std::this_thread::yield();
        for (int i = 0; i < kCallsPerClient; ++i) {
          const auto sent = std::chrono::steady_clock::now();
          auto result = client.Post("/Client/ExecuteCloudScript", headers, R"({"FunctionName":"SpendCoins"})",
                                    "application/json");
          if (!result || result->status != 200) {
            if (failures++ == 0) {
              std::fprintf(stderr, "first failure: %s\n",
                           result ? result->body.substr(0, 200).c_str() : httplib::to_string(result.error()).c_str());
            }
          }
          perClient[c].push_back(
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
        }
      });
    }
    while (connected < kClients) std::this_thread::yield();
    const auto started = std::chrono::steady_clock::now();
    go = true;
    for (std::thread& thread : threads) thread.join();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    for (auto& values : perClient) latencies.insert(latencies.end(), values.begin(), values.end());
  }
  std::sort(latencies.begin(), latencies.end());
  auto percentile = [&](double p) { return latencies[static_cast<std::size_t>(p * (latencies.size() - 1))]; };
  state.counters["calls_per_s"] = static_cast<double>(latencies.size()) / seconds;
  state.counters["p50_ms"] = percentile(0.50);
  state.counters["p99_ms"] = percentile(0.99);
  state.counters["failures"] = failures.load();
}

void BM_ServerFunctionCalls(benchmark::State& state) {
  const bool postgres = state.range(0) == 1;
  BenchDatabase database(postgres);
  if (database.url.empty()) {
    state.SkipWithError(("no PostgreSQL: " + backend_testing::PostgresCluster::SkipReason()).c_str());
    return;
  }
  backend::Store store(backend::OpenDatabase(database.url));
  store.Migrate();
  backend::Service service(store, BenchFunctions());
  backend::HttpServer server(service, backend::HttpServerSettings{});
  Drive(state, {server.Start()});
  server.Stop();
}
BENCHMARK(BM_ServerFunctionCalls)
    ->ArgName("postgres")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_TwoServerProcessesOnOnePostgres(benchmark::State& state) {
  BenchDatabase database(true);
  if (database.url.empty()) {
    state.SkipWithError(("no PostgreSQL: " + backend_testing::PostgresCluster::SkipReason()).c_str());
    return;
  }
  backend::Store(backend::OpenDatabase(database.url)).Migrate();
  std::vector<pid_t> children;
  std::vector<int> ports;
  // Each child is a whole server of its own (forked before this process starts any thread of the benchmark).
  for (int i = 0; i < 2; ++i) {
    int fds[2];
    if (pipe(fds) != 0) break;
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      sigset_t stop;
      sigemptyset(&stop);
      sigaddset(&stop, SIGTERM);
      pthread_sigmask(SIG_BLOCK, &stop, nullptr);
      backend::Store store(backend::OpenDatabase(database.url));
      backend::Service service(store, BenchFunctions());
      backend::HttpServer server(service, backend::HttpServerSettings{});
      const int port = server.Start();
      (void)!write(fds[1], &port, sizeof port);
      int received = 0;
      sigwait(&stop, &received);
      server.Stop();
      _exit(0);
    }
    close(fds[1]);
    int port = 0;
    (void)!read(fds[0], &port, sizeof port);
    close(fds[0]);
    children.push_back(child);
    ports.push_back(port);
  }
  if (ports.size() == 2 && ports[0] > 0 && ports[1] > 0) {
    Drive(state, ports);
  } else {
    state.SkipWithError("the server processes did not start");
  }
  for (pid_t child : children) {
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
  }
}
BENCHMARK(BM_TwoServerProcessesOnOnePostgres)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// One call of the same function handed straight to the service on SQLite, without HTTP: the service's own cost.
// Run under callgrind for a stable count (see the README).
void BM_InProcessServerFunctionCall(benchmark::State& state) {
  BenchDatabase database(false);
  backend::Store store(backend::OpenDatabase(database.url));
  store.Migrate();
  backend::Service service(store, BenchFunctions());
  const auto login = service.Handle({"LoginWithCustomID", R"({"CustomId":"bench","CreateAccount":true})", ""});
  const backend::ServiceRequest call{"ExecuteCloudScript", R"({"FunctionName":"SpendCoins"})",
                                     login.data["SessionTicket"].get<std::string>()};
  for (auto _ : state) benchmark::DoNotOptimize(service.Handle(call));
}
BENCHMARK(BM_InProcessServerFunctionCall)->Unit(benchmark::kMicrosecond);
// Fixed counts for callgrind: the difference of the two runs over 100 calls is one call without the set-up.
BENCHMARK(BM_InProcessServerFunctionCall)->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InProcessServerFunctionCall)->Iterations(200)->Unit(benchmark::kMicrosecond);

// 10,000 players, each with a login (one session), a saved game of 200 bytes in user data and three statistics.
void BM_StoreSizePer10000Players(benchmark::State& state) {
  const bool postgres = state.range(0) == 1;
  BenchDatabase database(postgres);
  if (database.url.empty()) {
    state.SkipWithError(("no PostgreSQL: " + backend_testing::PostgresCluster::SkipReason()).c_str());
    return;
  }
  backend::Store store(backend::OpenDatabase(database.url));
  store.Migrate();
  auto bytes = [&]() -> double {
    auto lease = store.Pool().Acquire();
    if (postgres)
      return static_cast<double>(lease->Execute("SELECT pg_database_size(current_database())").front().Int(0));
    lease->Execute("PRAGMA wal_checkpoint(TRUNCATE)");
    return static_cast<double>(std::filesystem::file_size(database.folder + "/backend.db"));
  };
  const double empty = bytes();
  backend::Service service(store, {});
  const std::string save(200, 's');
  for (auto _ : state) {
    for (int p = 0; p < 10000; ++p) {
      const auto login = service.Handle(
          {"LoginWithCustomID", R"({"CustomId":"player-)" + std::to_string(p) + R"(","CreateAccount":true})", ""});
      const std::string ticket = login.data["SessionTicket"];
      service.Handle({"UpdateUserData", Json{{"Data", {{"save_data", save}}}}.dump(), ticket});
      service.Handle({"UpdatePlayerStatistics",
                      Json{{"Statistics",
                            {{{"StatisticName", "wins"}, {"Value", p}},
                             {{"StatisticName", "races"}, {"Value", 2 * p}},
                             {{"StatisticName", "coins"}, {"Value", 3 * p}}}}}
                          .dump(),
                      ticket});
    }
  }
  if (postgres) {
    auto lease = store.Pool().Acquire();
    lease->Execute("VACUUM");
  }
  const double used = bytes() - empty;
  state.counters["bytes_per_10000_players"] = used;
  state.counters["bytes_per_player"] = used / 10000;
}
BENCHMARK(BM_StoreSizePer10000Players)
    ->ArgName("postgres")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
