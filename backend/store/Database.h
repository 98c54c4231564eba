#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "backend/store/SqlValue.h"

namespace backend {

/// The two database engines the store runs on.
enum class SqlDialect { Sqlite, Postgres };

/// One connection to the database, used by one thread at a time. Statements are written once for both engines:
/// parameters are `$1`, `$2`, ... and are always bound, never formatted into the text; each distinct text is prepared
/// once per connection and reused.
class Connection {
 public:
  virtual ~Connection() = default;

  /// Runs one statement with `params` bound to `$1`.. in order and returns the rows it yields. Throws `StoreError`.
  SqlRows Execute(std::string_view sql, std::span<const SqlValue> params = {}) { return Run(sql, params); }

  /// Starts a transaction that writes: on SQLite it takes the write lock at once, so two writers never deadlock on
  /// upgrading a read lock.
  virtual void Begin() = 0;
  /// Starts a transaction that only reads: it sees one snapshot of the committed data from its first statement on,
  /// never waits for the writers, and fails any statement that would write.
  virtual void BeginRead() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;

  virtual SqlDialect Dialect() const = 0;

  /// False once the link to the database is lost (its server went away): such a connection is never lent again.
  virtual bool IsOpen() const { return true; }

 protected:
  virtual SqlRows Run(std::string_view sql, std::span<const SqlValue> params) = 0;
};

/// A database the server opens connections to.
class Database {
 public:
  virtual ~Database() = default;

  /// A new connection. Throws `StoreError` when the database cannot be reached.
  virtual std::unique_ptr<Connection> Connect() = 0;

  virtual SqlDialect Dialect() const = 0;
};

/// Opens a database by address: "sqlite:PATH" (a file, created when missing) or "postgresql://..." /
/// "postgres://..." (a libpq connection URI). Throws `StoreError` for any other form.
std::unique_ptr<Database> OpenDatabase(const std::string& url);

}  // namespace backend
