#pragma once

#include "core/interfaces/ICloudAuthentication.h"
#include "core/interfaces/ICloudScriptManager.h"
#include "core/memory/LifetimeFlag.h"
#include "core/modules/Module.h"
#include "core/modules/ModuleAttributes.h"
#include "packages/backend_client/BackendClient.h"

#include <string>

namespace Corvane::Playfab {
/// Runs named server functions through the backend client. A call's promise never rejects and resolves exactly
/// once, from the client's frame update (no hop to the main thread): OK with the parsed record, or a code that
/// says why not (see `CodeOfFunctionError` and `CodeOfClientError`). A call the client cannot send (no session)
/// resolves at once with `NotLoggedIn`. A lost service also tells the login module, which drops `Connected`.
class PlayfabCloudScriptManager : public Core::Module, public Core::ICloudScriptManager {
 public:
  using DependsOnModules = Core::ModuleList<Core::ICloudAuthentication>;

  /// The client must outlive the module.
  explicit PlayfabCloudScriptManager(packages::backend_client::BackendClient& client) : client(client) {}
  /// The module as a module manifest makes it: over the process's current client. Throws std::logic_error when no
  /// client is installed.
  explicit PlayfabCloudScriptManager(const Core::ModuleConfigLink& configLink = {});

  using Core::ICloudScriptManager::ExecuteCloudScript;
  Core::Ref<Core::IPromise<RawResult>> ExecuteCloudScript(const std::string& method, const engine::Json& args,
                                                          const Core::RecordType& resultType, bool logStreamEvent,
                                                          bool executeLatestRevision) override;

  /// The login module told of a lost service; looked up from the application at init, or set by the owner.
  void SetAuthentication(Core::ICloudAuthentication* authentication) { auth = authentication; }

  /// The code of a function that failed on the backend, by its error name.
  static Core::CloudScriptResponseCode CodeOfFunctionError(const std::string& errorName);
  /// The code of a call the client reports failed.
  static Core::CloudScriptResponseCode CodeOfClientError(packages::backend_client::ErrorCode error);

 protected:
  /// On only inside the editor.
  bool EnableDebugLog() const override;
  void OnInit() override;

 private:
  void OnResult(const std::string& method, const Core::RecordType& resultType,
                const packages::backend_client::ExecuteCloudScriptResult& result,
                const Core::Ref<Core::Promise<RawResult>>& promise);
  void OnError(const std::string& method, const packages::backend_client::BackendError& error,
               const Core::Ref<Core::Promise<RawResult>>& promise);

  packages::backend_client::BackendClient& client;
  Core::ICloudAuthentication* auth = nullptr;
  Core::LifetimeFlag alive;
};
}  // namespace Corvane::Playfab
