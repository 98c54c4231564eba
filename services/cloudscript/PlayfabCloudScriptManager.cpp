/*
 * Sends a named function call and turns its outcome into a record or a response code.
 * ExecuteCloudScript builds the request and hands the answer to OnResult or OnError, each of which
 * settles the promise by resolving it, so callers look at the code and need no rejection handler.
 * The two static mappings keep failures inside the function apart from failures of the call
 * itself. The record type is held by pointer, so it must outlive the call.
 */
#include "services/cloudscript/PlayfabCloudScriptManager.h"

#include "core/app/IApp.h"
#include "engine/diagnostics/Log.h"
#include "engine/platform/Application.h"
#include "packages/backend_client/WireJson.h"

#include <exception>
#include <stdexcept>

namespace Corvane::Playfab {
using Core::CloudScriptResponseCode;
using namespace packages::backend_client;

namespace {
// Runs as the argument of the delegated constructor, so a missing client throws before any member
// of the module is built.
BackendClient& InstalledClient() {
  BackendClient* client = BackendClient::Current();
  if (client == nullptr) throw std::logic_error("No backend client is installed for the server-function module");
  return *client;
}
}  // namespace

PlayfabCloudScriptManager::PlayfabCloudScriptManager(const Core::ModuleConfigLink& configLink)
    : PlayfabCloudScriptManager(InstalledClient()) {
  SetConfig(configLink);
}

bool PlayfabCloudScriptManager::EnableDebugLog() const { return engine::Application::IsEditor(); }

void PlayfabCloudScriptManager::OnInit() {
  // With an application present, this lookup replaces whatever SetAuthentication supplied before
  // initialisation.
  if (App() != nullptr) auth = App()->GetModule<Core::ICloudAuthentication>();
}

CloudScriptResponseCode PlayfabCloudScriptManager::CodeOfFunctionError(const std::string& errorName) {
  // Only two error names have codes of their own; another name, say "Timeout", becomes BadRequest.
  if (errorName == "CloudScriptNotFound") return CloudScriptResponseCode::CloudFunctionNotFound;
  if (errorName == "JavascriptException") return CloudScriptResponseCode::ScriptException;
  return CloudScriptResponseCode::BadRequest;
}

CloudScriptResponseCode PlayfabCloudScriptManager::CodeOfClientError(ErrorCode error) {
  // NoInternet is singled out because OnError uses it to decide whether to report a disconnect.
  return error == ErrorCode::ServiceUnavailable ? CloudScriptResponseCode::NoInternet
                                                : CloudScriptResponseCode::BadRequest;
}

Core::Ref<Core::IPromise<PlayfabCloudScriptManager::RawResult>> PlayfabCloudScriptManager::ExecuteCloudScript(
    const std::string& method, const engine::Json& args, const Core::RecordType& resultType, bool /*logStreamEvent*/,
    bool executeLatestRevision) {
  Core::Ref<Core::Promise<RawResult>> promise = Core::Promise<RawResult>::Create();
  try {
    ExecuteCloudScriptRequest request;
    request.FunctionName = method;
    request.FunctionParameter = args;
    // Latest runs the newest revision of the script, Live the one currently deployed.
    request.RevisionSelection =
        executeLatestRevision ? CloudScriptRevisionOption::Latest : CloudScriptRevisionOption::Live;
    // The request never asks for an event-stream record, whatever the caller's wish.
    request.GeneratePlayStreamEvent = false;
    const Core::RecordType* type = &resultType;
    // An answer that arrives after the module was unloaded (an application restarted while the call was on its way)
    // finds nobody to tell.
    client.ExecuteCloudScript(
        request,
        [this, watch = alive.Watched(), method, type, promise](const ExecuteCloudScriptResult& result) {
          // The flag is tested before OnResult because that method uses the module itself for
          // logging.
          if (watch.IsAlive()) OnResult(method, *type, result, promise);
        },
        [this, watch = alive.Watched(), method, promise](const BackendError& error) {
          if (watch.IsAlive()) OnError(method, error, promise);
        });
  } catch (const std::exception& error) {
    // Whatever exception stops the sending, the caller gets NotLoggedIn; the actual text goes only
    // to the log.
    LogError(error.what());
    promise->Resolve(RawResult(nullptr, CloudScriptResponseCode::NotLoggedIn));
  }
  return promise;
}

void PlayfabCloudScriptManager::OnResult(const std::string& method, const Core::RecordType& resultType,
                                         const ExecuteCloudScriptResult& result,
                                         const Core::Ref<Core::Promise<RawResult>>& promise) {
  engine::Json whole{{"FunctionName", method}, {"FunctionResult", result.FunctionResult}};
  if (result.Error) whole["Error"] = {{"Error", result.Error->Error}, {"Message", result.Error->Message}};
  Log("Cloud Script Call Response: " + whole.dump());

  // The error is tested before the null result: a failed function can have no result either, and
  // would otherwise be reported as EmptyResponse.
  if (result.Error) {
    promise->Resolve(RawResult(nullptr, CodeOfFunctionError(result.Error->Error)));
    return;
  }
  if (result.FunctionResult.is_null()) {
    promise->Resolve(RawResult(nullptr, CloudScriptResponseCode::EmptyResponse));
    return;
  }
  std::shared_ptr<void> record;
  try {
    // The result is already parsed JSON, but the record type reads text, so it is dumped and
    // parsed again. A result of 5 goes in as "5".
    record = resultType.FromJson(result.FunctionResult.dump());
  } catch (const std::exception& error) {
    engine::Log::Error(error.what());
  }
  // The record is still null after an exception, so a throwing parser and one that returns null
  // both give InvalidJson.
  promise->Resolve(record ? RawResult(std::move(record), CloudScriptResponseCode::OK)
                          : RawResult(nullptr, CloudScriptResponseCode::InvalidJson));
}

void PlayfabCloudScriptManager::OnError(const std::string& method, const BackendError& error,
                                        const Core::Ref<Core::Promise<RawResult>>& promise) {
  Log("Cloud Script Call Error - " + method + ": " + std::string(ErrorCodeName(error.Error)));
  const CloudScriptResponseCode code = CodeOfClientError(error.Error);
  // The login module is told before the promise resolves, so a continuation that runs on resolving
  // comes after the disconnect notice.
  if (code == CloudScriptResponseCode::NoInternet && auth != nullptr) auth->NotifyAboutDisconnect();
  promise->Resolve(RawResult(nullptr, code));
}
}  // namespace Corvane::Playfab
