#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "backend/service/Service.h"
#include "backend/store/Store.h"
#include "engine/json/Json.h"

namespace backend_testing {

/// The two store engines every service test runs on.
enum class Engine { Sqlite, Postgres };

std::string EngineName(const testing::TestParamInfo<Engine>& info);

/// A fresh, migrated database on one engine (a temporary SQLite file, or a new database on the shared throwaway
/// PostgreSQL cluster; skipped with the reason when no cluster can start), the service on it with the shipped
/// settings and a hand-driven clock, and a few test server functions:
/// "Echo" (answers its parameter), "Throw" (fails), "Nothing" (answers no result), "WhoAmI" (the calling player).
class BackendFixture : public testing::TestWithParam<Engine> {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Runs one operation with `body` (dumped) and `ticket`.
  backend::ServiceResponse Call(const std::string& operation, const engine::Json& body, const std::string& ticket = {});
  /// Logs in with `customId`, creating the account; returns the session ticket.
  std::string Login(const std::string& customId);
  /// The player id of `customId` (logging in).
  std::string PlayerIdOf(const std::string& customId);

  /// The database's address, as the server program takes it.
  const std::string& DatabaseUrl() const { return url_; }

  /// Opens the same database again (another store, as a second server process would).
  std::unique_ptr<backend::Store> OpenAgain() const;

  std::int64_t now = 1'700'000'000'000;
  std::unique_ptr<backend::Store> store;
  std::unique_ptr<backend::Service> service;

 private:
  std::string url_;
  std::string folder_;
};

}  // namespace backend_testing
