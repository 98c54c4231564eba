#include "backend/store/SqliteDatabase.h"

#include <sqlite3.h>

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

#include "backend/store/StoreError.h"

namespace backend {
namespace {

// How long a writer waits for the others, in this process and in others.
constexpr std::chrono::milliseconds kWriterWait{5000};

class SqliteConnection : public Connection {
 public:
  SqliteConnection(const std::filesystem::path& file, std::shared_ptr<std::timed_mutex> writer)
      : writer_(std::move(writer)) {
    const int opened =
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
      std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(opened);
      sqlite3_close(db_);
      db_ = nullptr;
      throw StoreError("cannot open " + file.string() + ": " + message);
    }
    sqlite3_busy_timeout(db_, static_cast<int>(kWriterWait.count()));
    // Set up without a writer's turn: a connection may be opened by a thread that holds the turn already.
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA foreign_keys=ON"}) {
      char* error = nullptr;
      if (sqlite3_exec(db_, pragma, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot set up " + file.string() + ": " + message);
      }
    }
  }

  ~SqliteConnection() override {
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }

  SqlRows Run(std::string_view sql, std::span<const SqlValue> params) override {
    sqlite3_stmt* statement = Prepare(sql);
    // A write outside a transaction is a transaction of its own: it takes its turn like one.
    std::unique_lock<std::timed_mutex> turn;
    if (!writing_.owns_lock() && !sqlite3_stmt_readonly(statement)) {
      if (reading_) throw StoreError("sqlite: a transaction that only reads cannot write");
      turn = TakeWriterTurn();
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    for (std::size_t i = 0; i < params.size(); ++i) {
      const std::string name = "$" + std::to_string(i + 1);
      const int index = sqlite3_bind_parameter_index(statement, name.c_str());
      if (index == 0) continue;  // a parameter the statement does not use
      int bound = SQLITE_OK;
      if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
        bound = sqlite3_bind_int64(statement, index, *number);
      } else if (const auto* text = std::get_if<std::string>(&params[i])) {
        bound = sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      } else {
        bound = sqlite3_bind_null(statement, index);
      }
      if (bound != SQLITE_OK) Fail("bind", bound);
    }
    SqlRows rows;
    for (;;) {
      const int step = sqlite3_step(statement);
      if (step == SQLITE_DONE) break;
      if (step != SQLITE_ROW) {
        sqlite3_reset(statement);
        Fail("step", step);
      }
      SqlRow row;
      const int count = sqlite3_column_count(statement);
      row.columns.reserve(static_cast<std::size_t>(count));
      for (int c = 0; c < count; ++c) {
        switch (sqlite3_column_type(statement, c)) {
          case SQLITE_NULL:
            row.columns.emplace_back(nullptr);
            break;
          case SQLITE_INTEGER:
            row.columns.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(statement, c)));
            break;
          default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            const int size = sqlite3_column_bytes(statement, c);
            row.columns.emplace_back(std::string(text ? text : "", static_cast<std::size_t>(size)));
          }
        }
      }
      rows.push_back(std::move(row));
    }
    sqlite3_reset(statement);
    return rows;
  }

  void Begin() override {
    writing_ = TakeWriterTurn();
    try {
      Execute("BEGIN IMMEDIATE", {});
    } catch (...) {
      writing_.unlock();
      throw;
    }
  }
  // A deferred transaction takes its snapshot at its first read and no lock on the file; the writers' turn is left
  // alone.
  void BeginRead() override {
    Execute("BEGIN DEFERRED", {});
    reading_ = true;
  }
  void Commit() override {
    reading_ = false;
    Execute("COMMIT", {});
    if (writing_.owns_lock()) writing_.unlock();
  }
  void Rollback() override {
    reading_ = false;
    if (!sqlite3_get_autocommit(db_)) Execute("ROLLBACK", {});
    if (writing_.owns_lock()) writing_.unlock();
  }
  SqlDialect Dialect() const override { return SqlDialect::Sqlite; }

 private:
  // The process's writers take turns on this lock instead of meeting on the file's: a writer that finds the file
  // locked sleeps in SQLite's busy handler for whole milliseconds, in growing steps, long after the lock is free.
  std::unique_lock<std::timed_mutex> TakeWriterTurn() {
    std::unique_lock<std::timed_mutex> turn(*writer_, kWriterWait);
    if (!turn.owns_lock()) throw StoreError("sqlite: database is locked (no turn to write within five seconds)");
    return turn;
  }

  sqlite3_stmt* Prepare(std::string_view sql) {
    std::string key(sql);
    if (auto found = statements_.find(key); found != statements_.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    const int prepared = sqlite3_prepare_v3(db_, key.c_str(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT,
                                            &statement, nullptr);
    if (prepared != SQLITE_OK) Fail("prepare", prepared);
    statements_.emplace(std::move(key), statement);
    return statement;
  }

  [[noreturn]] void Fail(const char* what, int /*code*/) {
    const int extended = sqlite3_extended_errcode(db_);
    const bool conflict = extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY;
    throw StoreError(std::string("sqlite ") + what + ": " + sqlite3_errmsg(db_), conflict);
  }

  std::shared_ptr<std::timed_mutex> writer_;
  std::unique_lock<std::timed_mutex> writing_;  // held from `Begin` to `Commit` or `Rollback`
  bool reading_ = false;                        // from `BeginRead` to `Commit` or `Rollback`
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace

std::unique_ptr<Connection> SqliteDatabase::Connect() { return std::make_unique<SqliteConnection>(file_, writer_); }

}  // namespace backend
