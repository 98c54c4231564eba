/*
 * Sends named operations with JSON bodies to a backend and gives each answer to its caller's
 * callbacks. An operation goes through Call, which adds the typed reading of the result, to Send,
 * which records it as pending and passes it to the transport. The transport's answer callback
 * touches only the locked inbox, so it may run on another thread. The caller's callbacks run in
 * Update, which has to be called regularly: it takes pending calls in the order they were sent,
 * times out late ones, and leaves Deliver to choose between result and error.
 */
#include "packages/backend_client/BackendClient.h"

#include <chrono>

#include "engine/diagnostics/Log.h"
#include "packages/backend_client/NotLoggedInError.h"
#include "packages/backend_client/WireJson.h"

namespace packages::backend_client {
namespace {

using engine::Json;

BackendError ClientError(ErrorCode code, std::string message, int httpCode = 0) {
  return BackendError{code, std::string(ErrorCodeName(code)), std::move(message), httpCode};
}

// An answer the client can read: an object with a "code", whose status, error name, error code and message (when
// present) have their types, so that a mangled answer fails its call instead of the reading.
bool IsEnvelope(const Json& envelope) {
  if (!envelope.is_object() || !envelope.contains("code")) return false;
  // A missing key passes, but a present one of the wrong type fails, null included: an "errorCode"
  // of "7" in quotes is refused. Deliver reads these keys outside its try block, where a type
  // mismatch would throw out of Update.
  auto holds = [&](const char* key, bool (Json::*is)() const noexcept) {
    const auto found = envelope.find(key);
    return found == envelope.end() || ((*found).*is)();
  };
  return holds("status", &Json::is_string) && holds("error", &Json::is_string) &&
         holds("errorMessage", &Json::is_string) && holds("errorCode", &Json::is_number_integer);
}

}  // namespace

BackendClient::BackendClient(std::unique_ptr<Transport> transport, BackendClientSettings settings)
    : settings_(std::move(settings)), transport_(std::move(transport)) {}

// The transport goes before the other members. Calls still pending get no callback, and an answer
// callback that outlives the client uses its own copy of inbox_, not the client.
BackendClient::~BackendClient() { transport_.reset(); }

namespace {
// Not owned: whoever destroys the installed client has to set this back to null first.
BackendClient* currentClient = nullptr;
}  // namespace

BackendClient* BackendClient::Current() { return currentClient; }

void BackendClient::SetCurrent(BackendClient* client) { currentClient = client; }

// Deadlines are both set and checked on this clock, so a clock in the settings replaces it for
// both. The steady clock does not jump when the device's time is changed.
double BackendClient::Now() const {
  if (settings_.clock) return settings_.clock();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

template <class Result>
void BackendClient::Call(const char* operation, Json body, bool needsSession, ResultCallback<Result> onResult,
                         ErrorCallback onError) {
  Send(
      operation, std::move(body), needsSession,
      [onResult = std::move(onResult)](const Json& data) {
        // Read even without an onResult, so an unreadable answer still ends in onError: Deliver
        // catches the Json exception thrown here.
        const Result result = FromWire<Result>(data);
        if (onResult) onResult(result);
      },
      std::move(onError));
}

void BackendClient::Send(const char* operation, Json body, bool needsSession, std::function<void(const Json&)> deliver,
                         ErrorCallback onError) {
  // Thrown before anything is recorded, so neither callback runs for this call.
  if (needsSession && !IsClientLoggedIn()) throw NotLoggedInError();
  const std::uint64_t id = nextId_++;
  pending_.push_back(Pending{id, operation, Now() + settings_.timeoutSeconds, std::move(deliver), std::move(onError)});
  {
    std::lock_guard lock(inbox_->mutex);
    // Registered before the transport gets the request, or a quick answer would find no waiting id
    // and be dropped. The lock ends with this block because the answer callback takes the same
    // mutex, and a transport may answer inside its own Send.
    inbox_->waiting.insert(id);
  }
  transport_->Send(TransportRequest{operation, body.dump(), sessionTicket_},
                   [inbox = inbox_, id](TransportResponse response) {
                     std::lock_guard lock(inbox->mutex);
                     // A late answer (after the time-out) or a second one is dropped.
                     if (inbox->waiting.contains(id)) inbox->answers.emplace(id, std::move(response));
                   });
}

// Only the oldest call is looked at: if calls 1 and 2 are out and 2 is answered first, its answer
// stays in the inbox until 1 is answered or times out. An answer that is already there wins over a
// deadline that has passed.
void BackendClient::Update() {
  const double now = Now();
  while (!pending_.empty()) {
    std::optional<TransportResponse> answer;
    {
      std::lock_guard lock(inbox_->mutex);
      const std::uint64_t id = pending_.front().id;
      if (auto found = inbox_->answers.find(id); found != inbox_->answers.end()) {
        answer = std::move(found->second);
        inbox_->answers.erase(found);
      } else if (now < pending_.front().deadline) {
        break;
      }
      inbox_->waiting.erase(id);
    }
    // Taken off the queue, with the mutex released, before the callback runs: it may send new
    // calls, which append to pending_ and lock the inbox.
    Pending call = std::move(pending_.front());
    pending_.pop_front();
    Deliver(call, std::move(answer));
  }
}

void BackendClient::Deliver(Pending& call, std::optional<TransportResponse> answer) {
  std::optional<BackendError> error;
  Json data;
  if (!answer) {
    error = ClientError(ErrorCode::ServiceUnavailable, "no answer from the backend in time");
  } else if (!answer->answered) {
    error = ClientError(ErrorCode::ServiceUnavailable, "cannot reach the backend: " + answer->failure);
  } else {
    // Bad JSON gives a discarded value here, not an exception; that is no object, so the check
    // below refuses it.
    const Json envelope = Json::parse(answer->body, nullptr, false);
    if (!IsEnvelope(envelope)) {
      error = ClientError(ErrorCode::JsonParseError, "the backend's answer is not an envelope", answer->httpStatus);
    } else if (envelope.value("status", "") != "OK") {
      BackendError failure;
      // A refusal without an "errorCode" becomes Unknown, and one without an "error" takes the
      // name of its code. An answer with no "status" also lands here, since it reads as an empty
      // string.
      failure.Error = static_cast<ErrorCode>(envelope.value("errorCode", static_cast<int>(ErrorCode::Unknown)));
      failure.ErrorName = envelope.value("error", std::string(ErrorCodeName(failure.Error)));
      failure.ErrorMessage = envelope.value("errorMessage", "");
      failure.HttpCode = answer->httpStatus;
      error = std::move(failure);
    } else {
      data = envelope.contains("data") ? envelope["data"] : Json::object();
    }
  }

  // The outer try keeps a callback's standard exception from ending the loop in Update, so the
  // calls queued behind it are still delivered. The inner one turns an answer that does not fit
  // its result type into an error for the caller.
  try {
    if (!error) {
      try {
        call.deliver(data);
        return;
      } catch (const Json::exception& bad) {
        error = ClientError(ErrorCode::JsonParseError, std::string("the backend's answer does not read: ") + bad.what(),
                            answer->httpStatus);
      }
    }
    if (call.onError) call.onError(*error);
  } catch (const std::exception& thrown) {
    engine::Log::Error("backend client: the callback of {} threw: {}", call.operation, thrown.what());
  }
}

void BackendClient::LoginWithCustomID(LoginWithCustomIDRequest request, ResultCallback<LoginResult> onResult,
                                      ErrorCallback onError) {
  if (request.TitleId.empty()) request.TitleId = titleId_;
  Call<LoginResult>(
      "LoginWithCustomID", ToWire(request), false,
      [this, onResult = std::move(onResult)](const LoginResult& result) {
        // Stored before the caller's callback, so calls sent from it carry the new ticket. A
        // failed login does not come here and leaves the old ticket in place.
        sessionTicket_ = result.SessionTicket;
        if (onResult) onResult(result);
      },
      std::move(onError));
}

// Takes the same steps as LoginWithCustomID: an empty title id is filled in, no session is needed,
// and the ticket received replaces any earlier one.
void BackendClient::LoginWithFacebook(LoginWithFacebookRequest request, ResultCallback<LoginResult> onResult,
                                      ErrorCallback onError) {
  if (request.TitleId.empty()) request.TitleId = titleId_;
  Call<LoginResult>(
      "LoginWithFacebook", ToWire(request), false,
      [this, onResult = std::move(onResult)](const LoginResult& result) {
        sessionTicket_ = result.SessionTicket;
        if (onResult) onResult(result);
      },
      std::move(onError));
}

// Like the calls below, this needs a session: without one, Send throws NotLoggedInError out of
// this method and onError is not used.
void BackendClient::LinkFacebookAccount(const LinkFacebookAccountRequest& request,
                                        ResultCallback<LinkFacebookAccountResult> onResult, ErrorCallback onError) {
  Call("LinkFacebookAccount", ToWire(request), true, std::move(onResult), std::move(onError));
}

void BackendClient::UnlinkFacebookAccount(const UnlinkFacebookAccountRequest& request,
                                          ResultCallback<UnlinkFacebookAccountResult> onResult, ErrorCallback onError) {
  Call("UnlinkFacebookAccount", ToWire(request), true, std::move(onResult), std::move(onError));
}

void BackendClient::LinkAndroidDeviceID(const LinkAndroidDeviceIDRequest& request,
                                        ResultCallback<LinkAndroidDeviceIDResult> onResult, ErrorCallback onError) {
  Call("LinkAndroidDeviceID", ToWire(request), true, std::move(onResult), std::move(onError));
}

void BackendClient::LinkIOSDeviceID(const LinkIOSDeviceIDRequest& request,
                                    ResultCallback<LinkIOSDeviceIDResult> onResult, ErrorCallback onError) {
  Call("LinkIOSDeviceID", ToWire(request), true, std::move(onResult), std::move(onError));
}

void BackendClient::LinkCustomID(const LinkCustomIDRequest& request, ResultCallback<LinkCustomIDResult> onResult,
                                 ErrorCallback onError) {
  Call("LinkCustomID", ToWire(request), true, std::move(onResult), std::move(onError));
}

void BackendClient::GetPlayerProfile(const GetPlayerProfileRequest& request,
                                     ResultCallback<GetPlayerProfileResult> onResult, ErrorCallback onError) {
  Call("GetPlayerProfile", ToWire(request), true, std::move(onResult), std::move(onError));
}

void BackendClient::UpdateUserTitleDisplayName(const UpdateUserTitleDisplayNameRequest& request,
                                               ResultCallback<UpdateUserTitleDisplayNameResult> onResult,
                                               ErrorCallback onError) {
  Call("UpdateUserTitleDisplayName", ToWire(request), true, std::move(onResult), std::move(onError));
}

void BackendClient::ExecuteCloudScript(const ExecuteCloudScriptRequest& request,
                                       ResultCallback<ExecuteCloudScriptResult> onResult, ErrorCallback onError) {
  Call("ExecuteCloudScript", ToWire(request), true, std::move(onResult), std::move(onError));
}

// The ticket is stored only when Update delivers the login, so a first request belongs in the
// login's onResult or later, not right after the login call returns.
void BackendClient::GetTitleData(const GetTitleDataRequest& request, ResultCallback<GetTitleDataResult> onResult,
                                 ErrorCallback onError) {
  Call("GetTitleData", ToWire(request), true, std::move(onResult), std::move(onError));
}

void BackendClient::GetUserData(const GetUserDataRequest& request, ResultCallback<GetUserDataResult> onResult,
                                ErrorCallback onError) {
  Call("GetUserData", ToWire(request), true, std::move(onResult), std::move(onError));
}

// Callbacks come in the order of sending, so a GetUserData sent after this one reports after it;
// the order in which the server handles the two is not settled here.
void BackendClient::UpdateUserData(const UpdateUserDataRequest& request, ResultCallback<UpdateUserDataResult> onResult,
                                   ErrorCallback onError) {
  Call("UpdateUserData", ToWire(request), true, std::move(onResult), std::move(onError));
}

void BackendClient::UpdatePlayerStatistics(const UpdatePlayerStatisticsRequest& request,
                                           ResultCallback<UpdatePlayerStatisticsResult> onResult,
                                           ErrorCallback onError) {
  Call("UpdatePlayerStatistics", ToWire(request), true, std::move(onResult), std::move(onError));
}

void BackendClient::GetPlayerStatistics(const GetPlayerStatisticsRequest& request,
                                        ResultCallback<GetPlayerStatisticsResult> onResult, ErrorCallback onError) {
  Call("GetPlayerStatistics", ToWire(request), true, std::move(onResult), std::move(onError));
}

void BackendClient::GetLeaderboard(const GetLeaderboardRequest& request, ResultCallback<GetLeaderboardResult> onResult,
                                   ErrorCallback onError) {
  Call("GetLeaderboard", ToWire(request), true, std::move(onResult), std::move(onError));
}

// Shares its result type with GetLeaderboard and GetLeaderboardAroundPlayer, so a change to how
// that type is read affects all three.
void BackendClient::GetFriendLeaderboard(const GetFriendLeaderboardRequest& request,
                                         ResultCallback<GetLeaderboardResult> onResult, ErrorCallback onError) {
  Call("GetFriendLeaderboard", ToWire(request), true, std::move(onResult), std::move(onError));
}

void BackendClient::GetLeaderboardAroundPlayer(const GetLeaderboardAroundPlayerRequest& request,
                                               ResultCallback<GetLeaderboardResult> onResult, ErrorCallback onError) {
  Call("GetLeaderboardAroundPlayer", ToWire(request), true, std::move(onResult), std::move(onError));
}

}  // namespace packages::backend_client
