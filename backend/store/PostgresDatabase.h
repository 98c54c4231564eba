#pragma once

#include <string>

#include "backend/store/Database.h"

namespace backend {

/// The shared engine: a PostgreSQL server reached through libpq, so several server processes can serve one
/// database. Every statement is prepared once per connection and run with bound parameters.
class PostgresDatabase : public Database {
 public:
  /// `conninfo` is a libpq connection URI or key=value string.
  explicit PostgresDatabase(std::string conninfo) : conninfo_(std::move(conninfo)) {}

  std::unique_ptr<Connection> Connect() override;
  SqlDialect Dialect() const override { return SqlDialect::Postgres; }

 private:
  std::string conninfo_;
};

}  // namespace backend
