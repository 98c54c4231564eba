#pragma once

namespace engine {

/// While one is alive, objects and components created in the current engine get their Awake and OnEnable only when
/// the outermost batch ends: then object by object in creation order, each component Awake then OnEnable. Template
/// loading and Instantiate use it so the whole tree exists, with its references resolved, before any hook runs.
class AwakeBatch {
 public:
  AwakeBatch();
  ~AwakeBatch();
  AwakeBatch(const AwakeBatch&) = delete;
  AwakeBatch& operator=(const AwakeBatch&) = delete;
};

}  // namespace engine
