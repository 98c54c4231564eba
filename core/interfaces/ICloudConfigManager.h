#pragma once

#include "core/memory/Ref.h"
#include "core/modules/IModule.h"
#include "core/promises/Promise.h"
#include "core/serialization/RecordType.h"

#include <memory>

namespace Corvane::Core {
/// Configuration assets overwritten from backend title data stored under the configuration type's name.
class ICloudConfigManager : public virtual IModule {
 public:
  /// The configuration of `type`: the loaded asset, overwritten from the backend copy.
  virtual Ref<IPromise<std::shared_ptr<void>>> LoadConfig(const RecordType& type) = 0;
  /// Overwrites `configToOverride` (of `type`) from the backend copy.
  virtual Ref<IPromise<>> LoadConfig(void* configToOverride, const RecordType& type) = 0;

  template <class T>
  Ref<IPromise<std::shared_ptr<T>>> LoadConfig() {
    Ref<Promise<std::shared_ptr<T>>> result = Promise<std::shared_ptr<T>>::Create();
    Ref<IPromise<std::shared_ptr<void>>> raw = LoadConfig(RecordType::Of<T>());
    raw->Done([result](const std::shared_ptr<void>& config) { result->Resolve(std::static_pointer_cast<T>(config)); });
    raw->Catch([result](const Error& error) { result->Reject(error); });
    return result;
  }

  template <class T>
  Ref<IPromise<>> LoadConfig(T& configToOverride) {
    return LoadConfig(&configToOverride, RecordType::OfObject(configToOverride));
  }
};
}  // namespace Corvane::Core
