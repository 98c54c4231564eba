#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BackendFixture.h"
#include "PostgresCluster.h"
#include "ServerProcess.h"
#include "WalletLoad.h"
#include "backend/store/Database.h"

namespace backend_testing {
namespace {

using namespace std::chrono_literals;

// The sanitized build runs the same load with fewer clients for less time.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kClients = 8;
constexpr auto kDuration = 1500ms;
#else
constexpr int kClients = 24;
constexpr auto kDuration = 2500ms;
#endif

// The time an outage test adds for the restart and the clients' recovery.
constexpr auto kRecovery = 1500ms;

std::string Describe(const LoadReport& report) {
  return std::to_string(report.calls) + " calls, " + std::to_string(report.unavailable) + " unavailable, " +
         std::to_string(report.otherErrors) + " other errors (" + report.firstError + ")";
}

void ExpectSound(backend::Store& store, const LoadReport& report) {
  for (const std::string& problem : AuditWallets(store, report)) ADD_FAILURE() << problem;
}

// The shipped server program, several processes of it on one database, played by many clients at once.
class BackendLoadTests : public BackendFixture {
 protected:
  void SetUp() override {
    BackendFixture::SetUp();
    if (IsSkipped()) return;
    PrepareLoadContent(*store);
  }

  // Starts `count` server processes on the fixture's database.
  void StartServers(int count) {
    for (int i = 0; i < count; ++i) {
      servers.push_back(std::make_unique<ServerProcess>(DatabaseUrl(), kLoadPostbackSecret));
      ASSERT_NE(servers.back()->Port(), 0) << "the server program did not start";
      plan.ports.push_back(servers.back()->Port());
    }
  }

  LoadPlan plan{.clients = kClients, .duration = kDuration};
  std::vector<std::unique_ptr<ServerProcess>> servers;
};

TEST_P(BackendLoadTests, ConcurrentPlayersLeaveEveryWalletSound) {
  // PostgreSQL is played through two server processes, as it is deployed.
  StartServers(GetParam() == Engine::Postgres ? 2 : 1);
  const LoadReport report = RunLoad(plan, *store);
  EXPECT_GT(report.calls, 100) << Describe(report);
  EXPECT_EQ(report.unavailable, 0) << Describe(report);
  EXPECT_EQ(report.otherErrors, 0) << Describe(report);
  ExpectSound(*store, report);
}

TEST_P(BackendLoadTests, AServerKilledMidLoadLosesNoAcknowledgedChange) {
  plan.duration = kDuration + kRecovery;
  StartServers(1);
  ServerProcess& server = *servers.front();
  const LoadReport report = RunLoad(plan, *store, [&] {
    std::this_thread::sleep_for(kDuration / 3);
    server.Kill();
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(server.Start()) << "the server did not start again on its port";
  });
  EXPECT_GT(report.unavailable, 0) << "the clients never met the dead server: " << Describe(report);
  EXPECT_TRUE(report.recovered) << Describe(report);
  EXPECT_EQ(report.otherErrors, 0) << Describe(report);
  ExpectSound(*store, report);
}

INSTANTIATE_TEST_SUITE_P(Engines, BackendLoadTests, testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

// Two server processes on a PostgreSQL cluster of the test's own, whose server is stopped as a crash would stop it
// and started again while the clients play.
TEST(BackendStoreOutage, PostgresStoppedMidLoadLosesNoAcknowledgedChangeAndTheServersRecover) {
  const std::unique_ptr<PostgresCluster> cluster = PostgresCluster::StartOwn();
  if (!cluster) GTEST_SKIP() << "no PostgreSQL cluster: " << PostgresCluster::SkipReason();
  const std::string url = cluster->CreateDatabase();
  ASSERT_FALSE(url.empty());
  backend::Store store(backend::OpenDatabase(url));
  store.Migrate();
  PrepareLoadContent(store);
  ServerProcess first(url, kLoadPostbackSecret);
  ServerProcess second(url, kLoadPostbackSecret);
  ASSERT_NE(first.Port(), 0);
  ASSERT_NE(second.Port(), 0);
  LoadPlan plan{.ports = {first.Port(), second.Port()}, .clients = kClients, .duration = kDuration + kRecovery};
  const LoadReport report = RunLoad(plan, store, [&] {
    std::this_thread::sleep_for(kDuration / 3);
    cluster->Crash();
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(cluster->Restart()) << "the PostgreSQL server did not start again";
  });
  EXPECT_GT(report.unavailable, 0) << "the clients never met the outage: " << Describe(report);
  EXPECT_TRUE(report.recovered) << Describe(report);
  EXPECT_EQ(report.otherErrors, 0) << Describe(report);
  backend::Store after(backend::OpenDatabase(url));
  ExpectSound(after, report);
}

}  // namespace
}  // namespace backend_testing
