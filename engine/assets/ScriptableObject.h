#pragma once

#include "engine/assets/Asset.h"

namespace engine {

/// Base of data assets authored as JSON files: configs, manifests, tables. A subclass lists its fields with
/// `ENGINE_RECORD_DERIVED` (so `JsonUtility` can also overwrite it) and is registered in the `TypeRegistry`; its file
/// names the class in "$type" and holds the fields beside it.
class ScriptableObject : public Asset {
 public:
  ~ScriptableObject() override = default;
};

}  // namespace engine
