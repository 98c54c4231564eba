/*
 * Holds the one store pointer behind the static settings calls; it is not owned, so uninstall a
 * store before destroying it.
 */
#include "engine/storage/PlayerPrefs.h"

#include <stdexcept>

namespace engine {

namespace {
KeyValueStore* current = nullptr;
}  // namespace

void PlayerPrefs::SetCurrent(KeyValueStore* store) { current = store; }

KeyValueStore* PlayerPrefs::Current() { return current; }

KeyValueStore& PlayerPrefs::Store() {
  if (!current) throw std::logic_error("PlayerPrefs used before a key-value store was installed (SetCurrent)");
  return *current;
}

}  // namespace engine
