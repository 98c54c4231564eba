/*
 * Answers each request by running the handler on the calling thread, so the completion has run
 * before Send returns.
 */
#include "packages/backend_client/FunctionTransport.h"

namespace packages::backend_client {

void FunctionTransport::Send(TransportRequest request, Completion done) {
  TransportResponse response;
  try {
    auto [status, body] = handler_(request);
    response.answered = true;
    response.httpStatus = status;
    response.body = std::move(body);
  } catch (const std::exception& error) {
    response.failure = error.what();
  }
  // Outside the try, so an exception from the completion cannot trigger a second completion.
  done(std::move(response));
}

}  // namespace packages::backend_client
