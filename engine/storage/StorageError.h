#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// The key-value store's file could not be opened, read or written (SQLite's message included).
class StorageError : public std::runtime_error {
 public:
  explicit StorageError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
