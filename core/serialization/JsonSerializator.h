#pragma once

#include "core/interfaces/ISerializator.h"
#include "core/modules/Module.h"

namespace Corvane::LocalCacheManager {
/// The default local cache: each record type's JSON text in the engine's key-value store under the type's simple
/// name, with no prefix (a record type and any other key of the same text share one entry). A write flushes the
/// store; a delete does not. Its error messages go to the engine's error log whatever the debug setting.
/// Main thread only.
class JsonSerializator : public Core::Module, public Core::ISerializator {
 public:
  static constexpr bool defaultModule = true;

  using ISerializator::Delete;
  using ISerializator::Deserialize;
  using ISerializator::Exists;
  using ISerializator::Serialize;

  std::shared_ptr<void> Deserialize(const Core::RecordType& type) override;
  void DeserializeInto(void* objectToOverwrite, const Core::RecordType& type) override;
  void Serialize(const void* data, const Core::RecordType& type, bool overwrite = true) override;
  bool Exists(const Core::RecordType& type) override;
  void Delete(const Core::RecordType& type) override;
};
}  // namespace Corvane::LocalCacheManager
