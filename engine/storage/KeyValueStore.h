#pragma once

#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The persistent settings store: int, float and string values by key, in one SQLite file (WAL journal). A write is
/// readable at once; it reaches the disk at the next `Save()` or when the store is closed, all writes since the last
/// save in one transaction, so a crash loses at most the unsaved writes and never leaves a value half-written. Any
/// string is a valid key; keys and values are always bound as data. Main thread only. Errors of the underlying file
/// throw `StorageError`.
class KeyValueStore {
 public:
  /// Opens the store in `file`, creating the file (not its folder) when missing.
  explicit KeyValueStore(const std::filesystem::path& file);
  /// Saves, then closes. A failing save is logged, not thrown.
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  /// "<persistent data folder>/prefs.sqlite".
  static std::filesystem::path DefaultFile();

  /// A key holds one value of one kind; setting another kind replaces it.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  /// The value under `key`, or `defaultValue` when the key is absent or holds another kind.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  /// Makes every write so far durable (one commit). Cheap when nothing changed.
  void Save();

  const std::filesystem::path& File() const { return file_; }

 private:
  enum class Kind { Int = 0, Float = 1, String = 2 };

  void Execute(const char* sql);
  sqlite3_stmt* Prepare(const char* sql);
  void BeginWrite();
  [[noreturn]] void Fail(std::string_view what) const;
  void Put(std::string_view key, Kind kind, auto bindValue);
  /// Runs `select_` for `key`; calls `read(statement)` when the key holds `kind`. Returns whether it did.
  bool Get(std::string_view key, Kind kind, auto read) const;

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  // Prepared once at open, reset after every use.
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
