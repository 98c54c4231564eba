/*
 * Moves records between memory and the player preferences, leaving the JSON conversion to the
 * RecordType passed in. Both reading paths look for the key first, so a missing entry is silent,
 * while a JsonError is logged and goes no further. Nothing is cached here between calls, so a
 * repeated read parses the stored text again.
 */
#include "core/serialization/JsonSerializator.h"

#include "engine/diagnostics/Log.h"
#include "engine/json/JsonError.h"
#include "engine/storage/PlayerPrefs.h"

namespace Corvane::LocalCacheManager {
namespace {
void ReportUnreadable(const Core::RecordType& type, const engine::JsonError& error) {
  engine::Log::Error("Cannot deserialize object of type <b>" + type.Name() + "</b>: " + error.what());
}
}  // namespace

std::shared_ptr<void> JsonSerializator::Deserialize(const Core::RecordType& type) {
  if (!engine::PlayerPrefs::HasKey(type.Name())) return nullptr;
  try {
    return type.FromJson(engine::PlayerPrefs::GetString(type.Name()));
  } catch (const engine::JsonError& error) {
    ReportUnreadable(type, error);
    return nullptr;
  }
}

void JsonSerializator::DeserializeInto(void* objectToOverwrite, const Core::RecordType& type) {
  // Without an entry the target keeps the values it already has, so defaults set by the caller
  // survive.
  if (!engine::PlayerPrefs::HasKey(type.Name())) return;
  try {
    type.OverwriteFromJson(engine::PlayerPrefs::GetString(type.Name()), objectToOverwrite);
  } catch (const engine::JsonError& error) {
    ReportUnreadable(type, error);
  }
}

void JsonSerializator::Serialize(const void* data, const Core::RecordType& type, bool overwrite) {
  // Only the presence of the key counts here: an entry whose text cannot be read still blocks the
  // write.
  if (!overwrite && engine::PlayerPrefs::HasKey(type.Name())) {
    engine::Log::Error("Cannot serialize object of type <b>" + type.Name() + "</b>. Already exists!");
    return;
  }
  engine::PlayerPrefs::SetString(type.Name(), type.ToJson(data));
  engine::PlayerPrefs::Save();
}

bool JsonSerializator::Exists(const Core::RecordType& type) { return engine::PlayerPrefs::HasKey(type.Name()); }

void JsonSerializator::Delete(const Core::RecordType& type) { engine::PlayerPrefs::DeleteKey(type.Name()); }
}  // namespace Corvane::LocalCacheManager
