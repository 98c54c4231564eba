/*
 * Each client request becomes a `ServiceRequest` handled by the service, and the answer goes back
 * as an HTTP status with the serialized envelope.
 */
#include "app/common/InProcessBackend.h"

#include "packages/backend_client/FunctionTransport.h"

std::unique_ptr<packages::backend_client::Transport> MakeInProcessBackendTransport(backend::Service& service) {
  return std::make_unique<packages::backend_client::FunctionTransport>(
      [&service](const packages::backend_client::TransportRequest& request) {
        const backend::ServiceResponse response =
            service.Handle(backend::ServiceRequest{request.operation, request.body, request.sessionTicket});
        // A failure still carries its envelope as the body.
        return std::pair<int, std::string>(backend::HttpStatusOf(response.error), response.Envelope().dump());
      });
}
