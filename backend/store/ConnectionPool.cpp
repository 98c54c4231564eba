#include "backend/store/ConnectionPool.h"

namespace backend {

ConnectionPool::Lease::~Lease() {
  // The pointer is empty after `Discard` or a move, and then nothing is returned.
  if (connection_ && connection_->IsOpen()) pool_->Return(std::move(connection_));
}

ConnectionPool::Lease ConnectionPool::Acquire() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      std::unique_ptr<Connection> connection = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(connection));
    }
  }
  // Connects after the mutex is released, so a slow connect does not hold up other threads.
  return Lease(*this, database_.Connect());
}

void ConnectionPool::Return(std::unique_ptr<Connection> connection) {
  std::lock_guard lock(mutex_);
  // When the pool is full, the connection is closed as `connection` goes out of scope.
  if (idle_.size() < maxIdle_) idle_.push_back(std::move(connection));
}

}  // namespace backend
