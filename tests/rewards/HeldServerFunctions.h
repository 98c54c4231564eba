#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "core/interfaces/ICloudScriptManager.h"
#include "core/modules/Module.h"
#include "core/promises/Promise.h"
#include "engine/json/Json.h"

namespace rewards_tests {

/// Server functions the test answers by hand, in any order.
class HeldServerFunctions : public Corvane::Core::Module, public Corvane::Core::ICloudScriptManager {
 public:
  struct Call {
    std::string method;
    engine::Json args;
    bool logStreamEvent;
    const Corvane::Core::RecordType* type;
    Corvane::Core::Ref<Corvane::Core::Promise<RawResult>> promise;
  };
  using ICloudScriptManager::ExecuteCloudScript;
  Corvane::Core::Ref<Corvane::Core::IPromise<RawResult>> ExecuteCloudScript(const std::string& method,
                                                                            const engine::Json& args,
                                                                            const Corvane::Core::RecordType& type,
                                                                            bool logStreamEvent,
                                                                            bool executeLatestRevision) override {
    EXPECT_FALSE(executeLatestRevision);
    calls.push_back({method, args, logStreamEvent, &type, Corvane::Core::Promise<RawResult>::Create()});
    return calls.back().promise;
  }
  /// Answers call number `call`: with the code and, for OK, the result read as the call's record (none for a null
  /// one).
  void Answer(std::size_t call, Corvane::Core::CloudScriptResponseCode code,
              const engine::Json& result = engine::Json::object()) {
    const Call& held = calls.at(call);
    const bool withRecord = code == Corvane::Core::CloudScriptResponseCode::OK && !result.is_null();
    held.promise->Resolve(RawResult(withRecord ? held.type->FromJson(result.dump()) : nullptr, code));
  }
  /// Answers the last call, as above.
  void Answer(Corvane::Core::CloudScriptResponseCode code, const engine::Json& result = engine::Json::object()) {
    Answer(calls.size() - 1, code, result);
  }
  /// How many calls asked for `method`.
  std::size_t Count(const std::string& method) const {
    std::size_t count = 0;
    for (const Call& call : calls) count += call.method == method ? 1 : 0;
    return count;
  }

  std::vector<Call> calls;
};

}  // namespace rewards_tests
