#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "backend/store/Database.h"

namespace backend {

/// The embedded engine: one SQLite file in write-ahead-log mode, shared by the connections of one process (and by
/// other processes on the same machine). Writers wait up to five seconds for one another; the writers of one process
/// take turns in the process first, so only writers of different processes meet on the file's lock.
class SqliteDatabase : public Database {
 public:
  explicit SqliteDatabase(std::filesystem::path file)
      : file_(std::move(file)), writer_(std::make_shared<std::timed_mutex>()) {}

  std::unique_ptr<Connection> Connect() override;
  SqlDialect Dialect() const override { return SqlDialect::Sqlite; }

  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
  std::shared_ptr<std::timed_mutex>
      writer_;  // the writers' turn, shared with every connection (which may outlive this)
};

}  // namespace backend
