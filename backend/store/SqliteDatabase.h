#pragma once

#include <filesystem>

#include "backend/store/Database.h"

namespace backend {

/// The embedded engine: one SQLite file in write-ahead-log mode, shared by the connections of one process (and by
/// other processes on the same machine). Writers wait up to five seconds for one another.
class SqliteDatabase : public Database {
 public:
  explicit SqliteDatabase(std::filesystem::path file) : file_(std::move(file)) {}

  std::unique_ptr<Connection> Connect() override;
  SqlDialect Dialect() const override { return SqlDialect::Sqlite; }

  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
};

}  // namespace backend
