#pragma once

#include <cstdint>

#include "backend/store/ConnectionPool.h"

namespace backend {

/// Brings the database's tables up to the newest schema, one numbered step at a time, each in its own transaction
/// and recorded in "schema_migrations", so a database is migrated once however many servers start on it at once.
/// Returns the schema version reached.
std::int64_t Migrate(ConnectionPool& pool);

/// The newest schema version this build knows.
std::int64_t LatestSchemaVersion();

}  // namespace backend
