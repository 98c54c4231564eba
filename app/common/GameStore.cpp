/*
 * Opens the key-value store for a run, either the player's lasting one or one for this process
 * only. Both ways go through TryOpen, which turns an exception into a message so that a second
 * attempt can follow. The lasting store moves an unreadable file aside and tries again; the
 * throwaway one tries a second folder. Close ends either kind and uses the `throwaway` flag to
 * decide whether files are deleted.
 */
#include "app/common/GameStore.h"

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <exception>
#include <system_error>

#include <fmt/format.h>

#include "engine/diagnostics/Log.h"
#include "engine/platform/Application.h"
#include "engine/storage/StorageError.h"

namespace leaprun_app {

namespace fs = std::filesystem;

namespace {

/// The journal files SQLite keeps beside a store file.
constexpr const char* journalSuffixes[] = {"-wal", "-shm"};

// Appends to the full file name, so "a.sqlite" becomes "a.sqlite-wal"; replacing the extension
// would miss SQLite's files.
fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  return fs::path(file.string() + std::string(suffix));
}

void RemoveStoreFiles(const fs::path& file) {
  // Files that do not exist are the usual case, so errors are dropped here; a file that stays
  // shows up when the store is opened.
  std::error_code ignored;
  fs::remove(file, ignored);
  for (const char* suffix : journalSuffixes) fs::remove(WithSuffix(file, suffix), ignored);
}

/// "<file>.unreadable-<UTC date and time>", with a number added when that name is taken.
fs::path AsideName(const fs::path& file) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  const std::string base = fmt::format("{}.unreadable-{}", file.string(), stamp);
  fs::path aside = base;
  std::error_code ignored;
  // symlink_status sees a link whose target is gone, which exists reports as absent. Both must
  // find nothing before the name is used, so an earlier file set aside is not replaced.
  for (int n = 2; fs::exists(aside, ignored) || fs::symlink_status(aside, ignored).type() != fs::file_type::not_found;
       ++n) {
    aside = fmt::format("{}-{}", base, n);
  }
  return aside;
}

std::unique_ptr<engine::KeyValueStore> TryOpen(const fs::path& file, std::string& error) {
  try {
    return std::make_unique<engine::KeyValueStore>(file);
  } catch (const std::exception& failure) {
    error = failure.what();
    return nullptr;
  }
}

}  // namespace

GameStore GameStore::OpenPersistent() { return OpenPersistent(engine::KeyValueStore::DefaultFile()); }

GameStore GameStore::OpenPersistent(const fs::path& file) {
  GameStore opened;
  std::string error;
  opened.store = TryOpen(file, error);
  if (opened.store) return opened;

  std::error_code present;
  // Looks at the entry itself rather than a link's target, so a dangling link still counts as
  // something to rename.
  if (fs::symlink_status(file, present).type() == fs::file_type::not_found) {
    // Nothing to set aside: the folder itself does not take a new file.
    throw engine::StorageError(fmt::format("cannot keep the game's progress: {}", error));
  }
  const fs::path aside = AsideName(file);
  std::error_code renamed;
  fs::rename(file, aside, renamed);
  if (renamed) {
    throw engine::StorageError(
        fmt::format("cannot keep the game's progress: {}; it could not be renamed aside to {}: {}", error,
                    aside.string(), renamed.message()));
  }
  // The journals follow under the same new name, so the old file keeps its pages still in the
  // "-wal" file and the new store does not start beside another store's journals. This must come
  // before the second TryOpen.
  for (const char* suffix : journalSuffixes) {
    std::error_code ignored;
    if (fs::exists(WithSuffix(file, suffix), ignored))
      fs::rename(WithSuffix(file, suffix), WithSuffix(aside, suffix), ignored);
  }
  opened.notice = fmt::format(
      "the stored progress {} could not be opened ({}); it was renamed to {} and the game "
      "starts on a new store",
      file.string(), error, aside.string());
  engine::Log::Warning("{}", opened.notice);
  std::string again;
  opened.store = TryOpen(file, again);
  if (!opened.store) throw engine::StorageError(fmt::format("cannot keep the game's progress: {}", again));
  return opened;
}

GameStore GameStore::OpenThrowaway() {
  // The process id keeps runs going on at the same time apart: process 4321 uses
  // "leaprun-race-4321.sqlite".
  const std::string name = fmt::format("leaprun-race-{}.sqlite", static_cast<long>(getpid()));
  GameStore opened;
  opened.throwaway = true;

  std::string tempError;
  std::error_code noTemp;
  const fs::path temp = fs::temp_directory_path(noTemp);
  if (noTemp) {
    tempError = fmt::format("no temporary folder: {}", noTemp.message());
  } else {
    // An ended process may have had the same id and left its files; removing them first makes the
    // store start empty.
    RemoveStoreFiles(temp / name);
    opened.store = TryOpen(temp / name, tempError);
    if (opened.store) return opened;
  }

  const fs::path data = engine::Application::PersistentDataPath();
  RemoveStoreFiles(data / name);
  std::string dataError;
  opened.store = TryOpen(data / name, dataError);
  if (!opened.store) {
    throw engine::StorageError(fmt::format("no folder takes a throwaway store: {}; {}", tempError, dataError));
  }
  opened.notice = fmt::format("the throwaway store is in {} ({})", data.string(), tempError);
  engine::Log::Warning("{}", opened.notice);
  return opened;
}

void GameStore::Close() {
  if (!store) return;
  // The path is copied before the reset, since the store that knows it is then gone. The files are
  // removed only after the store is closed, and a second Close finds no store and returns.
  const fs::path file = store->File();
  store.reset();
  if (throwaway) RemoveStoreFiles(file);
}

}  // namespace leaprun_app
