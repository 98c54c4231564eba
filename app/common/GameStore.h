#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/storage/KeyValueStore.h"

namespace leaprun_app {

/// The key-value store a run of the game keeps its progress in, opened.
struct GameStore {
  std::unique_ptr<engine::KeyValueStore> store;
  /// A throwaway store is removed when the run ends.
  bool throwaway = false;
  /// What the player should know about the opening (a file renamed aside, a fallback folder); empty when nothing.
  std::string notice;

  /// The player's store in the platform's persistent data path. A file there that cannot be opened as a store (not
  /// a store, damaged, not a file) is renamed aside (never deleted) with its journal files, the notice naming both
  /// paths, and a new store takes its place. Throws `engine::StorageError` when no store can be opened there.
  static GameStore OpenPersistent();
  /// The same for the store in `file`.
  static GameStore OpenPersistent(const std::filesystem::path& file);
  /// A new, empty store for this run only, in the temporary folder; when that folder is missing, not a folder or not
  /// writable, in the persistent data path (said in the notice). Throws `engine::StorageError`, naming both folders,
  /// when neither can hold it.
  static GameStore OpenThrowaway();

  /// Closes the store, and removes its files when it is a throwaway one.
  void Close();
};

}  // namespace leaprun_app
