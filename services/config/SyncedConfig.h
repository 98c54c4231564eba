#pragma once

#include "core/serialization/RecordType.h"

#include <memory>

namespace Corvane::Playfab {
/// A configuration record the title-data sync keeps overwritten: the record itself (the caller's, changed in
/// place) and its type, whose name is its title-data key and its cache key.
struct SyncedConfig {
  std::shared_ptr<void> record;
  const Core::RecordType* type = nullptr;

  template <engine::JsonRecord T>
  static SyncedConfig Of(std::shared_ptr<T> record) {
    return {std::move(record), &Core::RecordType::Of<T>()};
  }
};

/// The trait a configuration asset class registers (`TypeRegistry::Register<T>().With(...)`) so that the sync can
/// list its assets by link.
struct SyncedConfigType {
  const Core::RecordType* type = nullptr;

  template <engine::JsonRecord T>
  static SyncedConfigType Of() {
    return {&Core::RecordType::Of<T>()};
  }
};
}  // namespace Corvane::Playfab
