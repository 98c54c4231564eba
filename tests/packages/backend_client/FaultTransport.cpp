/*
 * Records requests in a vector guarded by a mutex and lets a test complete them by position.
 * Answer and Refuse fetch the stored completion through Take; Succeed and Fail build an envelope
 * and go through Answer.
 */
#include "FaultTransport.h"

#include <stdexcept>

namespace backend_client_testing {

using packages::backend_client::TransportRequest;
using packages::backend_client::TransportResponse;

void FaultTransport::Send(TransportRequest request, Completion done) {
  std::lock_guard lock(mutex_);
  sent_.push_back(Sent{std::move(request), std::move(done)});
}

// Returns a copy of the completion, so it runs after the lock is released and may itself call
// Send. The entry stays in place, which keeps indexes stable and allows a second answer.
FaultTransport::Completion FaultTransport::Take(std::size_t index) {
  std::lock_guard lock(mutex_);
  if (index >= sent_.size()) throw std::out_of_range("no such request");
  return sent_[index].done;
}

void FaultTransport::Answer(std::size_t index, int status, const std::string& envelope) {
  Take(index)(TransportResponse{true, status, envelope, {}});
}

void FaultTransport::Succeed(std::size_t index, const std::string& data) {
  // `data` is inserted as raw JSON text: {} gives {"code":200,"status":"OK","data":{}}.
  Answer(index, 200, R"({"code":200,"status":"OK","data":)" + data + "}");
}

void FaultTransport::Fail(std::size_t index, int status, const std::string& errorName, int errorCode) {
  Answer(index, status,
         R"({"code":)" + std::to_string(status) + R"(,"status":"Error","error":")" + errorName + R"(","errorCode":)" +
             std::to_string(errorCode) + R"(,"errorMessage":"refused by the test"})");
}

void FaultTransport::Refuse(std::size_t index) { Take(index)(TransportResponse{false, 0, {}, "Connection refused"}); }

std::size_t FaultTransport::SentCount() const {
  std::lock_guard lock(mutex_);
  return sent_.size();
}

TransportRequest FaultTransport::Request(std::size_t index) const {
  std::lock_guard lock(mutex_);
  return sent_.at(index).request;
}

}  // namespace backend_client_testing
