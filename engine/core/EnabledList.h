#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/InstanceId.h"
#include "engine/core/ObjectRef.h"

namespace engine {

/// The enabled behaviours of one class, kept by the behaviours themselves: the class adds itself in `OnEnable` and
/// takes itself out in `OnDisable`, so finding them costs as many as are enabled instead of a walk over every object.
/// Each entry remembers the engine that was current when it was added and is kept as a handle, so one whose object
/// went reads null instead of dangling. Entries are in the order their game objects were made (as the scene's own
/// object order), and in the order they were added within one object.
template <class T>
class EnabledList {
 public:
  void Add(T* behaviour) {
    Remove(behaviour);
    const InstanceId objectId = behaviour->GetGameObject()->GetInstanceID();
    const auto at = std::upper_bound(entries_.begin(), entries_.end(), objectId,
                                     [](InstanceId id, const Entry& entry) { return id < entry.objectId; });
    entries_.insert(at, Entry{behaviour, behaviour, &Engine::Current(), objectId});
  }

  void Remove(const T* behaviour) {
    std::erase_if(entries_, [behaviour](const Entry& entry) { return entry.key == behaviour; });
  }

  /// The live ones added in the current engine, in order.
  std::vector<T*> InCurrentEngine() const {
    std::vector<T*> found;
    found.reserve(entries_.size());
    const Engine* engine = &Engine::Current();
    for (const Entry& entry : entries_) {
      if (T* behaviour = entry.handle.Get(); behaviour && entry.engine == engine) found.push_back(behaviour);
    }
    return found;
  }

 private:
  struct Entry {
    ObjectRef<T> handle;
    const T* key;  // for removal only; never read through
    const Engine* engine;
    InstanceId objectId;
  };
  std::vector<Entry> entries_;
};

}  // namespace engine
