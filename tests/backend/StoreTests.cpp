/*
 * Runs the store's behaviour against both database engines: repeated migration, rollback, conflict
 * errors, writers taking turns and snapshot reads. The parameterized tests take `store`, `now` and
 * helpers such as `Login` and `OpenAgain` from the fixture. They write through the store's pool,
 * inside a transaction or on a leased connection, then read back to see what was committed. A
 * separate test without the fixture checks which database addresses are accepted.
 */
#include <gtest/gtest.h>

#include "BackendFixture.h"
#include "backend/store/Database.h"
#include "backend/store/Migrations.h"
#include "backend/store/StoreError.h"

namespace backend_testing {
namespace {

class StoreTests : public BackendFixture {};

TEST_P(StoreTests, MigratingAgainKeepsTheDataAndASecondStoreSeesIt) {
  const std::string ticket = Login("device-1");
  ASSERT_TRUE(Call("UpdateUserData", {{"Data", {{"save_data", "v1"}}}}, ticket).Ok());

  std::unique_ptr<backend::Store> second = OpenAgain();
  // The database already holds a session and a save here, so a migration that rebuilt its tables
  // would make the read below fail.
  EXPECT_EQ(second->Migrate(), backend::LatestSchemaVersion());
  EXPECT_EQ(store->Migrate(), backend::LatestSchemaVersion());

  // The session lives in the database, so another server process honours it.
  backend::ServiceSettings settings;
  // The second service follows the fixture's clock, so both services judge the session by the same
  // time.
  settings.clock = [this] { return now; };
  backend::Service other(*second, backend::FunctionRegistry{}, settings);
  const auto read = other.Handle({"GetUserData", R"({"Keys":["save_data"]})", ticket});
  ASSERT_TRUE(read.Ok()) << read.errorMessage;
  EXPECT_EQ(read.data["Data"]["save_data"]["Value"], "v1");
}

TEST_P(StoreTests, AFailedTransactionLeavesNothingBehind) {
  const std::string player = PlayerIdOf("device-1");
  EXPECT_THROW(
      backend::InTransaction(
          store->Pool(),
          [&](backend::Connection& db) {
            const std::vector<backend::SqlValue> params{std::string(player), std::string("k"), std::string("v")};
            // This insert is valid by itself, so only the failure of the next statement can take
            // the row away again.
            db.Execute(
                "INSERT INTO user_data (player_id, data_key, data_value, "
                "permission, updated_at) VALUES ($1, $2, $3, 'Public', 0)",
                params);
            // The missing table makes this throw out of the callback, and `InTransaction` has to
            // undo the insert and still let the error reach the caller.
            db.Execute("INSERT INTO no_such_table VALUES (1)");
          }),
      backend::StoreError);
  EXPECT_TRUE(store->GetUserData(player, {}).empty());
}

TEST_P(StoreTests, AUniqueKeyRefusalIsReportedAsAConflictWithoutTheRowsValues) {
  auto lease = store->Pool().Acquire();
  const std::vector<backend::SqlValue> params{std::string("device-4f1c"), std::string("v")};
  lease->Execute("INSERT INTO title_data (data_key, data_value) VALUES ($1, $2)", params);
  try {
    lease->Execute("INSERT INTO title_data (data_key, data_value) VALUES ($1, $2)", params);
    FAIL() << "the second insert was accepted";
  } catch (const backend::StoreError& error) {
    EXPECT_TRUE(error.IsConflict()) << error.what();
    // PostgreSQL's detail text for a duplicate key quotes the key's value, so this distinctive key
    // would be found if that text reached `what()`.
    EXPECT_EQ(std::string(error.what()).find("device-4f1c"), std::string::npos) << error.what();
  }
}

TEST_P(StoreTests, AWriterMayOpenAnotherConnectionAndAFailedWriterLetsTheNextOneIn) {
  const auto write = [](backend::Connection& db, const std::string& key) {
    const std::vector<backend::SqlValue> params{key, std::string("v")};
    db.Execute("INSERT INTO title_data (data_key, data_value) VALUES ($1, $2)", params);
  };
  backend::InTransaction(store->Pool(), [&](backend::Connection& db) {
    // The row stays uncommitted until the callback returns. Reading it back through `db` would
    // find it, so the check below needs a second connection.
    write(db, "first");
    // A connection opened while this one writes (the pool has no idle one) reads what was there before.
    auto other = store->Pool().Acquire();
    EXPECT_TRUE(other->Execute("SELECT data_key FROM title_data WHERE data_key = 'first'").empty());
  });
  EXPECT_THROW(backend::InTransaction(store->Pool(),
                                      [&](backend::Connection& db) {
                                        // Written before the refused insert, so that its absence
                                        // from the final list shows the whole transaction was
                                        // undone and not just its last statement.
                                        write(db, "rolled back");
                                        write(db, "first");  // refused: the key is taken
                                      }),
               backend::StoreError);
  // The refused writer is done: a write outside a transaction and another transaction go ahead at once.
  write(*store->Pool().Acquire(), "second");
  backend::InTransaction(store->Pool(), [&](backend::Connection& db) { write(db, "third"); });
  auto db = store->Pool().Acquire();
  // The sort fixes the order for the comparison; a surviving "rolled back" would stand between
  // "first" and "second".
  const backend::SqlRows keys = db->Execute("SELECT data_key FROM title_data ORDER BY data_key");
  std::vector<std::string> written;
  for (const backend::SqlRow& row : keys) written.push_back(row.Text(0));
  EXPECT_EQ(written, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_P(StoreTests, AReadTransactionKeepsOneSnapshotWaitsForNoWriterAndCannotWrite) {
  const auto write = [](backend::Connection& db, const std::string& key) {
    const std::vector<backend::SqlValue> params{key, std::string("v")};
    db.Execute("INSERT INTO title_data (data_key, data_value) VALUES ($1, $2)", params);
  };
  const auto count = [](backend::Connection& db) { return db.Execute("SELECT data_key FROM title_data").size(); };
  write(*store->Pool().Acquire(), "before");
  backend::InTransaction(store->Pool(), [&](backend::Connection& writer) {
    // Until this commits, other connections must count one row, "before".
    write(writer, "pending");
    // This thread holds the writer's turn: a read that waited for it would never begin.
    EXPECT_EQ(backend::InReadTransaction(store->Pool(), count), 1u);
  });
  backend::InReadTransaction(store->Pool(), [&](backend::Connection& reader) {
    // This count has to come before the write below: PostgreSQL fixes a repeatable-read snapshot
    // at the transaction's first query, not at its start. It sees "before" and "pending".
    EXPECT_EQ(count(reader), 2u);
    write(*store->Pool().Acquire(), "after");
    EXPECT_EQ(count(reader), 2u) << "a commit made during the read shows in its next statement";
    // The refused write comes last because PostgreSQL rejects further statements in a transaction
    // once one has failed.
    EXPECT_THROW(write(reader, "from a reader"), backend::StoreError);
  });
  // A new read transaction takes a new snapshot, so "after" now counts as the third row.
  EXPECT_EQ(backend::InReadTransaction(store->Pool(), count), 3u);
}

INSTANTIATE_TEST_SUITE_P(Engines, StoreTests, testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

TEST(DatabaseAddress, OnlyTheTwoEnginesAreOpened) {
  EXPECT_THROW(backend::OpenDatabase("mysql://localhost/db"), backend::StoreError);
  EXPECT_THROW(backend::OpenDatabase("sqlite:"), backend::StoreError);
  EXPECT_EQ(backend::OpenDatabase("sqlite:/tmp/x.db")->Dialect(), backend::SqlDialect::Sqlite);
  // No server is expected on port 1, so this holds only while opening picks the engine without
  // connecting.
  EXPECT_EQ(backend::OpenDatabase("postgresql://u@127.0.0.1:1/db")->Dialect(), backend::SqlDialect::Postgres);
}

}  // namespace
}  // namespace backend_testing
