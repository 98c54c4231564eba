#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "engine/json/Json.h"
#include "packages/backend_client/AccountRecords.h"
#include "packages/backend_client/BackendError.h"
#include "packages/backend_client/CloudScriptRecords.h"
#include "packages/backend_client/DataRecords.h"
#include "packages/backend_client/StatisticsRecords.h"
#include "packages/backend_client/Transport.h"

namespace packages::backend_client {

/// Settings of the client.
struct BackendClientSettings {
  /// A call with no answer after this long fails with `ServiceUnavailable`.
  double timeoutSeconds = 10;
  /// The client's clock in seconds (any origin); a steady clock when empty. Tests drive their own.
  std::function<double()> clock;
};

/// The game's client of the backend service. Each call is sent at once through the transport; its result or error
/// callback runs later on the thread that calls `Update` (the main thread, once per frame), exactly once, and
/// results are delivered in the order the calls were made. A call that gets no answer in time, or whose connection
/// is refused, fails with `ServiceUnavailable` (1123). Every call but the login needs a session: without one it
/// throws `NotLoggedInError` before anything is sent.
class BackendClient {
 public:
  template <class Result>
  using ResultCallback = std::function<void(const Result& result)>;
  using ErrorCallback = std::function<void(const BackendError& error)>;

  BackendClient(std::unique_ptr<Transport> transport, BackendClientSettings settings = {});
  ~BackendClient();
  BackendClient(const BackendClient&) = delete;
  BackendClient& operator=(const BackendClient&) = delete;

  /// The client of the game's process, which modules made from a module manifest use: the program creates it with
  /// the transport to its backend, installs it before the application boots, drives its `Update` each frame, and
  /// installs null before destroying it. Null until then. Main thread only.
  static BackendClient* Current();
  static void SetCurrent(BackendClient* client);

  /// Delivers every result that is due, oldest call first; a call still waiting for its answer holds back the ones
  /// made after it. Callbacks that throw are logged and the delivery goes on.
  void Update();

  /// True after a login succeeded, until `ForgetAllCredentials`.
  bool IsClientLoggedIn() const { return !sessionTicket_.empty(); }
  /// Drops the session; calls already made still deliver.
  void ForgetAllCredentials() { sessionTicket_.clear(); }
  const std::string& TitleId() const { return titleId_; }
  void SetTitleId(std::string titleId) { titleId_ = std::move(titleId); }
  /// Calls made and not yet delivered.
  std::size_t PendingCount() const { return pending_.size(); }

  /// Logs in; a success keeps the answer's session for the calls after it. An empty `TitleId` in the request is
  /// filled from `TitleId()`.
  void LoginWithCustomID(LoginWithCustomIDRequest request, ResultCallback<LoginResult> onResult, ErrorCallback onError);
  /// Logs in with a Facebook sign-in's token; a success keeps the session as `LoginWithCustomID` does.
  void LoginWithFacebook(LoginWithFacebookRequest request, ResultCallback<LoginResult> onResult, ErrorCallback onError);
  void LinkFacebookAccount(const LinkFacebookAccountRequest& request,
                           ResultCallback<LinkFacebookAccountResult> onResult, ErrorCallback onError);
  void UnlinkFacebookAccount(const UnlinkFacebookAccountRequest& request,
                             ResultCallback<UnlinkFacebookAccountResult> onResult, ErrorCallback onError);
  void LinkAndroidDeviceID(const LinkAndroidDeviceIDRequest& request,
                           ResultCallback<LinkAndroidDeviceIDResult> onResult, ErrorCallback onError);
  void LinkIOSDeviceID(const LinkIOSDeviceIDRequest& request, ResultCallback<LinkIOSDeviceIDResult> onResult,
                       ErrorCallback onError);
  void LinkCustomID(const LinkCustomIDRequest& request, ResultCallback<LinkCustomIDResult> onResult,
                    ErrorCallback onError);
  void GetPlayerProfile(const GetPlayerProfileRequest& request, ResultCallback<GetPlayerProfileResult> onResult,
                        ErrorCallback onError);
  void UpdateUserTitleDisplayName(const UpdateUserTitleDisplayNameRequest& request,
                                  ResultCallback<UpdateUserTitleDisplayNameResult> onResult, ErrorCallback onError);
  void ExecuteCloudScript(const ExecuteCloudScriptRequest& request, ResultCallback<ExecuteCloudScriptResult> onResult,
                          ErrorCallback onError);
  void GetTitleData(const GetTitleDataRequest& request, ResultCallback<GetTitleDataResult> onResult,
                    ErrorCallback onError);
  void GetUserData(const GetUserDataRequest& request, ResultCallback<GetUserDataResult> onResult,
                   ErrorCallback onError);
  void UpdateUserData(const UpdateUserDataRequest& request, ResultCallback<UpdateUserDataResult> onResult,
                      ErrorCallback onError);
  void UpdatePlayerStatistics(const UpdatePlayerStatisticsRequest& request,
                              ResultCallback<UpdatePlayerStatisticsResult> onResult, ErrorCallback onError);
  void GetPlayerStatistics(const GetPlayerStatisticsRequest& request,
                           ResultCallback<GetPlayerStatisticsResult> onResult, ErrorCallback onError);
  void GetLeaderboard(const GetLeaderboardRequest& request, ResultCallback<GetLeaderboardResult> onResult,
                      ErrorCallback onError);
  void GetFriendLeaderboard(const GetFriendLeaderboardRequest& request, ResultCallback<GetLeaderboardResult> onResult,
                            ErrorCallback onError);
  void GetLeaderboardAroundPlayer(const GetLeaderboardAroundPlayerRequest& request,
                                  ResultCallback<GetLeaderboardResult> onResult, ErrorCallback onError);

 private:
  // Answers arrive on the transport's threads; they meet the main thread here.
  struct Inbox {
    std::mutex mutex;
    std::set<std::uint64_t> waiting;  // calls not yet delivered; an answer for any other id is dropped
    std::map<std::uint64_t, TransportResponse> answers;
  };
  struct Pending {
    std::uint64_t id = 0;
    std::string operation;
    double deadline = 0;
    // Reads the envelope's data and runs the result callback; throws engine::Json::exception when it does not read.
    std::function<void(const engine::Json& data)> deliver;
    ErrorCallback onError;
  };

  template <class Result>
  void Call(const char* operation, engine::Json body, bool needsSession, ResultCallback<Result> onResult,
            ErrorCallback onError);
  void Send(const char* operation, engine::Json body, bool needsSession,
            std::function<void(const engine::Json&)> deliver, ErrorCallback onError);
  void Deliver(Pending& call, std::optional<TransportResponse> answer);
  double Now() const;

  BackendClientSettings settings_;
  std::string titleId_;
  std::string sessionTicket_;
  std::uint64_t nextId_ = 1;
  std::deque<Pending> pending_;
  std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
  // Last, so it is destroyed first: no answer arrives while the rest is torn down.
  std::unique_ptr<Transport> transport_;
};

}  // namespace packages::backend_client
