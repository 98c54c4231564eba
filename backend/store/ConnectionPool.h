#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

#include "backend/store/Database.h"

namespace backend {

/// Lends connections of one database to the threads that serve requests: a lease takes an idle connection (or opens
/// one) and gives it back when it ends. A connection that lost its database, or whose rollback failed, is closed
/// instead, so a broken connection is never lent again.
class ConnectionPool {
 public:
  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
        : pool_(&pool), connection_(std::move(connection)) {}
    Lease(Lease&& other) noexcept = default;
    Lease& operator=(Lease&&) = delete;
    ~Lease();

    Connection& operator*() const { return *connection_; }
    Connection* operator->() const { return connection_.get(); }
    /// Closes the connection instead of returning it.
    void Discard() { connection_.reset(); }

   private:
    ConnectionPool* pool_;
    std::unique_ptr<Connection> connection_;
  };

  /// Keeps at most `maxIdle` idle connections open.
  explicit ConnectionPool(Database& database, std::size_t maxIdle = 64) : database_(database), maxIdle_(maxIdle) {}

  /// Throws `StoreError` when no connection can be opened.
  Lease Acquire();

  Database& GetDatabase() const { return database_; }

 private:
  void Return(std::unique_ptr<Connection> connection);

  Database& database_;
  std::size_t maxIdle_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

namespace detail {
template <class Work>
auto RunTransaction(ConnectionPool& pool, bool writes, Work&& work) {
  ConnectionPool::Lease lease = pool.Acquire();
  if (writes) {
    lease->Begin();
  } else {
    lease->BeginRead();
  }
  try {
    if constexpr (std::is_void_v<decltype(work(*lease))>) {
      work(*lease);
      lease->Commit();
    } else {
      auto result = work(*lease);
      lease->Commit();
      return result;
    }
  } catch (...) {
    try {
      lease->Rollback();
    } catch (...) {
      lease.Discard();
    }
    throw;
  }
}
}  // namespace detail

/// Runs `work(connection)` inside one transaction on a leased connection: committed when it returns, rolled back
/// (and the connection discarded when the rollback fails too) when it throws.
template <class Work>
auto InTransaction(ConnectionPool& pool, Work&& work) {
  return detail::RunTransaction(pool, true, std::forward<Work>(work));
}

/// Runs `work(connection)` inside one transaction that only reads (`Connection::BeginRead`), as `InTransaction` does:
/// for answers that change nothing, which then never wait behind the writers.
template <class Work>
auto InReadTransaction(ConnectionPool& pool, Work&& work) {
  return detail::RunTransaction(pool, false, std::forward<Work>(work));
}

}  // namespace backend
