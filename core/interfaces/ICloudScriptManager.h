#pragma once

#include "core/interfaces/CloudScriptResponseCode.h"
#include "core/memory/Ref.h"
#include "core/modules/IModule.h"
#include "core/promises/Promise.h"
#include "core/serialization/RecordType.h"
#include "engine/json/Json.h"

#include <memory>
#include <string>
#include <utility>

namespace Corvane::Core {
/// Calls of backend functions. A call never rejects: it resolves with the typed result and a status code.
class ICloudScriptManager : public virtual IModule {
 public:
  using RawResult = std::pair<std::shared_ptr<void>, CloudScriptResponseCode>;

  /// Runs the named function with the argument object (as JSON) and resolves with a new record of
  /// `resultType` (null unless the code is OK) and the status code.
  virtual Ref<IPromise<RawResult>> ExecuteCloudScript(const std::string& method, const engine::Json& args,
                                                      const RecordType& resultType, bool logStreamEvent = false,
                                                      bool executeLatestRevision = false) = 0;

  template <class T>
  Ref<IPromise<std::pair<T, CloudScriptResponseCode>>> ExecuteCloudScript(const std::string& method,
                                                                          const engine::Json& args,
                                                                          bool logStreamEvent = false,
                                                                          bool executeLatestRevision = false) {
    using Typed = std::pair<T, CloudScriptResponseCode>;
    Ref<Promise<Typed>> result = Promise<Typed>::Create();
    ExecuteCloudScript(method, args, RecordType::Of<T>(), logStreamEvent, executeLatestRevision)
        ->Done([result](const RawResult& raw) {
          result->Resolve(Typed(raw.first ? *static_cast<T*>(raw.first.get()) : T{}, raw.second));
        });
    return result;
  }

  /// As above with a record as the argument object.
  template <class T, engine::JsonRecord A>
  Ref<IPromise<std::pair<T, CloudScriptResponseCode>>> ExecuteCloudScript(const std::string& method, const A& args,
                                                                          bool logStreamEvent = false,
                                                                          bool executeLatestRevision = false) {
    return ExecuteCloudScript<T>(method, engine::JsonUtility::ToJsonTree(args), logStreamEvent, executeLatestRevision);
  }
};
}  // namespace Corvane::Core
