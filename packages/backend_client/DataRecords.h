#pragma once

#include <map>
#include <string>
#include <vector>

namespace packages::backend_client {

/// Who may read a user-data value.
enum class UserDataPermission { Private = 0, Public = 1 };

struct GetTitleDataRequest {
  /// The keys to read; every key when empty.
  std::vector<std::string> Keys;
};

struct GetTitleDataResult {
  std::map<std::string, std::string> Data;
};

struct UserDataRecord {
  std::string Value;
  /// ISO 8601 time of the last write, UTC.
  std::string LastUpdated;
  UserDataPermission Permission = UserDataPermission::Private;
};

struct GetUserDataRequest {
  /// The keys to read; every key when empty.
  std::vector<std::string> Keys;
};

struct GetUserDataResult {
  std::map<std::string, UserDataRecord> Data;
};

struct UpdateUserDataRequest {
  std::map<std::string, std::string> Data;
  std::vector<std::string> KeysToRemove;
  UserDataPermission Permission = UserDataPermission::Private;
};

struct UpdateUserDataResult {
  int DataVersion = 0;
};

}  // namespace packages::backend_client
