/*
 * Chooses the database engine from the address's prefix.
 */
#include <string_view>

#include "backend/store/Database.h"
#include "backend/store/PostgresDatabase.h"
#include "backend/store/SqliteDatabase.h"
#include "backend/store/StoreError.h"

namespace backend {

std::unique_ptr<Database> OpenDatabase(const std::string& url) {
  const std::string_view address(url);
  if (address.starts_with("sqlite:")) {
    // Skips the seven characters of "sqlite:", so "sqlite:data/game.db" opens "data/game.db".
    const std::string_view file = address.substr(7);
    if (file.empty()) throw StoreError("the sqlite address names no file: " + url);
    return std::make_unique<SqliteDatabase>(std::string(file));
  }
  if (address.starts_with("postgresql://") || address.starts_with("postgres://")) {
    // Passes the whole address on, since libpq reads the scheme itself. Nothing connects until
    // `Connect` is called.
    return std::make_unique<PostgresDatabase>(url);
  }
  throw StoreError("unknown database address (use sqlite:FILE or postgresql://...)");
}

}  // namespace backend
