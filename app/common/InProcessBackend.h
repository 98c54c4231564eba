#pragma once

#include <memory>

#include "backend/service/Service.h"
#include "packages/backend_client/Transport.h"

/// A transport that hands the backend client's calls straight to a service in this process, with no HTTP between:
/// the same envelope the HTTP front sends. The service must outlive the transport.
std::unique_ptr<packages::backend_client::Transport> MakeInProcessBackendTransport(backend::Service& service);
