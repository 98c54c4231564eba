/*
 * Keeps settings in one SQLite table, each row a key, a kind number and a value, through six
 * statements prepared at open. Setters and deletes first call BeginWrite, which opens a
 * transaction unless one is running, so writes gather until Save commits them. Reads use the same
 * connection and therefore see writes not yet committed. ResetOnExit ends each use of a prepared
 * statement, and Fail turns SQLite's current message into a StorageError.
 */
#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <string>

#include "engine/diagnostics/Log.h"
#include "engine/platform/Application.h"
#include "engine/storage/StorageError.h"

namespace engine {

namespace {

/// Resets a statement (and its bindings) when a use of it ends, also by an exception.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
  // Runs after Fail has copied the error text, as the message is built before the exception
  // unwinds. Without the reset a SELECT left on its row would refuse the next bind.
  ~ResetOnExit() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* statement_;
};

// An empty view may have a null data pointer, which SQLite would bind as NULL and the key column
// would refuse; the literal makes it a zero-length blob. SQLITE_TRANSIENT makes SQLite copy the
// bytes, so the view need only live through the call.
int BindBytes(sqlite3_stmt* statement, int index, std::string_view bytes) {
  // Keys and texts are stored as blobs: any bytes, embedded NULs included, come back exactly.
  return sqlite3_bind_blob64(statement, index, bytes.empty() ? "" : bytes.data(), bytes.size(), SQLITE_TRANSIENT);
}

}  // namespace

KeyValueStore::KeyValueStore(const std::filesystem::path& file) : file_(file) {
  const int opened = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (opened != SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails, so the text is read from it
    // before it is closed.
    const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(opened);
    sqlite3_close(db_);
    db_ = nullptr;
    throw StorageError("Cannot open key-value store " + file.string() + ": " + message);
  }
  try {
    sqlite3_busy_timeout(db_, 2000);
    Execute("PRAGMA journal_mode=WAL");
    Execute("PRAGMA synchronous=FULL");
    Execute(
        "CREATE TABLE IF NOT EXISTS entries ("
        "key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID");
    // Preparing checks the SQL against the schema, so the table must exist before the statements
    // that name it.
    begin_ = Prepare("BEGIN IMMEDIATE");
    commit_ = Prepare("COMMIT");
    select_ = Prepare("SELECT kind, value FROM entries WHERE key = ?1");
    upsert_ = Prepare(
        "INSERT INTO entries (key, kind, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    delete_ = Prepare("DELETE FROM entries WHERE key = ?1");
    deleteAll_ = Prepare("DELETE FROM entries");
  } catch (...) {
    // The destructor does not run for a constructor that throws, so the cleanup happens here.
    // Statements not yet prepared are still null, which sqlite3_finalize ignores.
    for (sqlite3_stmt* statement : {begin_, commit_, select_, upsert_, delete_, deleteAll_})
      sqlite3_finalize(statement);
    sqlite3_close(db_);
    throw;
  }
}

KeyValueStore::~KeyValueStore() {
  try {
    Save();
  } catch (const std::exception& error) {
    Log::Error("Key-value store not saved at close: {}", error.what());
  }
  // sqlite3_close refuses to close while statements are unfinalized, so they go first.
  for (sqlite3_stmt* statement : {begin_, commit_, select_, upsert_, delete_, deleteAll_}) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

std::filesystem::path KeyValueStore::DefaultFile() {
  return std::filesystem::path(Application::PersistentDataPath()) / "prefs.sqlite";
}

void KeyValueStore::Execute(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    throw StorageError("Key-value store " + file_.string() + ": " + message);
  }
}

sqlite3_stmt* KeyValueStore::Prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
    Fail("prepare");
  }
  return statement;
}

void KeyValueStore::Fail(std::string_view what) const {
  throw StorageError("Key-value store " + file_.string() + ": " + std::string(what) +
                     " failed: " + sqlite3_errmsg(db_));
}

// IMMEDIATE takes the write lock at once, so a competing writer is met here, after the busy wait
// of up to 2000 ms, and not halfway through a group of writes.
void KeyValueStore::BeginWrite() {
  // SQLite may roll a transaction back by itself after an I/O error, so ask it rather than keep a flag.
  if (!sqlite3_get_autocommit(db_)) return;
  ResetOnExit reset(begin_);
  if (sqlite3_step(begin_) != SQLITE_DONE) Fail("begin");
}

void KeyValueStore::Save() {
  if (sqlite3_get_autocommit(db_)) return;
  ResetOnExit reset(commit_);
  if (sqlite3_step(commit_) != SQLITE_DONE) Fail("save");
}

// `bindValue` fills ?3 and returns SQLite's result code; the chain stops at the first failure.
// SetInt("coins", 5) binds the key, 0 for Kind::Int and 5.
void KeyValueStore::Put(std::string_view key, Kind kind, auto bindValue) {
  BeginWrite();
  ResetOnExit reset(upsert_);
  if (BindBytes(upsert_, 1, key) != SQLITE_OK || sqlite3_bind_int(upsert_, 2, static_cast<int>(kind)) != SQLITE_OK ||
      bindValue(upsert_) != SQLITE_OK || sqlite3_step(upsert_) != SQLITE_DONE) {
    Fail("write");
  }
}

// `read` must copy what it needs, because the reset on return invalidates column pointers.
bool KeyValueStore::Get(std::string_view key, Kind kind, auto read) const {
  ResetOnExit reset(select_);
  if (BindBytes(select_, 1, key) != SQLITE_OK) Fail("read");
  const int step = sqlite3_step(select_);
  if (step == SQLITE_DONE) return false;
  if (step != SQLITE_ROW) Fail("read");
  if (sqlite3_column_int(select_, 0) != static_cast<int>(kind)) return false;
  read(select_);
  return true;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
  Put(key, Kind::Int, [value](sqlite3_stmt* statement) { return sqlite3_bind_int(statement, 3, value); });
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
  Put(key, Kind::Float,
      [value](sqlite3_stmt* statement) { return sqlite3_bind_double(statement, 3, static_cast<double>(value)); });
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  Put(key, Kind::String, [value](sqlite3_stmt* statement) { return BindBytes(statement, 3, value); });
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  int value = defaultValue;
  Get(key, Kind::Int, [&](sqlite3_stmt* statement) { value = sqlite3_column_int(statement, 1); });
  return value;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  float value = defaultValue;
  Get(key, Kind::Float,
      [&](sqlite3_stmt* statement) { value = static_cast<float>(sqlite3_column_double(statement, 1)); });
  return value;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::string value(defaultValue);
  Get(key, Kind::String, [&](sqlite3_stmt* statement) {
    // A zero-length blob comes back as a null pointer, so an empty literal stands in for it.
    const void* bytes = sqlite3_column_blob(statement, 1);
    const int size = sqlite3_column_bytes(statement, 1);
    value.assign(static_cast<const char*>(bytes ? bytes : ""), static_cast<std::size_t>(size));
  });
  return value;
}

// Ignores the kind: a key set by SetString is found here although GetInt returns its default for
// it.
bool KeyValueStore::HasKey(std::string_view key) const {
  ResetOnExit reset(select_);
  if (BindBytes(select_, 1, key) != SQLITE_OK) Fail("read");
  const int step = sqlite3_step(select_);
  if (step != SQLITE_ROW && step != SQLITE_DONE) Fail("read");
  return step == SQLITE_ROW;
}

// Deleting an absent key also ends in SQLITE_DONE and is no error.
void KeyValueStore::DeleteKey(std::string_view key) {
  BeginWrite();
  ResetOnExit reset(delete_);
  if (BindBytes(delete_, 1, key) != SQLITE_OK || sqlite3_step(delete_) != SQLITE_DONE) Fail("delete");
}

void KeyValueStore::DeleteAll() {
  BeginWrite();
  ResetOnExit reset(deleteAll_);
  if (sqlite3_step(deleteAll_) != SQLITE_DONE) Fail("delete all");
}

}  // namespace engine
