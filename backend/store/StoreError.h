#pragma once

#include <stdexcept>
#include <string>

namespace backend {

/// A failure of the database: it could not be reached, a statement failed, or (`IsConflict`) a unique key refused a
/// row that another writer inserted first.
class StoreError : public std::runtime_error {
 public:
  explicit StoreError(const std::string& message, bool conflict = false)
      : std::runtime_error(message), conflict_(conflict) {}

  bool IsConflict() const { return conflict_; }

 private:
  bool conflict_;
};

}  // namespace backend
