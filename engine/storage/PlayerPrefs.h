#pragma once

#include <string>
#include <string_view>

#include "engine/storage/KeyValueStore.h"

namespace engine {

/// Static access to the current key-value store, for game code that reads and writes settings from anywhere. The
/// program (or a test fixture) opens the store, installs it with `SetCurrent` and keeps it alive; closing the store
/// at quit saves it. Every call without a current store throws std::logic_error. Main thread only.
class PlayerPrefs {
 public:
  /// Installs `store` (kept by the caller); nullptr uninstalls.
  static void SetCurrent(KeyValueStore* store);
  /// The installed store, or null.
  static KeyValueStore* Current();
  /// Uninstalls the current store.
  static void ResetForTests() { SetCurrent(nullptr); }

  static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
  static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
  static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
  static float GetFloat(std::string_view key, float defaultValue = 0.0f) { return Store().GetFloat(key, defaultValue); }
  static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
    return Store().GetString(key, defaultValue);
  }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
  static void DeleteAll() { Store().DeleteAll(); }
  static void Save() { Store().Save(); }

 private:
  static KeyValueStore& Store();
};

}  // namespace engine
