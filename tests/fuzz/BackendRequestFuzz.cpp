// The backend's request decoder on any bytes: a body reads as one object within the nesting bound or is refused
// with `InvalidRequestBody`, never anything else; a body that reads is run as a login and as a session call, and
// every answer is an answer (the service never throws, and no input makes it fail internally).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "backend/service/RequestJson.h"
#include "backend/service/Service.h"
#include "backend/service/ServiceError.h"
#include "backend/store/Database.h"
#include "backend/store/Store.h"
#include "engine/diagnostics/LogCapture.h"

namespace {

std::size_t Depth(const engine::Json& value) {
  std::size_t deepest = 0;
  if (value.is_structured()) {
    for (const engine::Json& child : value) deepest = std::max(deepest, Depth(child));
    return deepest + 1;
  }
  return 0;
}

struct Backend {
  Backend() {
    char pattern[] = "/tmp/leaprun-fuzz-XXXXXX";
    folder = mkdtemp(pattern);
    store = std::make_unique<backend::Store>(backend::OpenDatabase("sqlite:" + folder + "/backend.db"));
    store->Migrate();
    service = std::make_unique<backend::Service>(*store, backend::FunctionRegistry{});
    ticket = service->Handle({"LoginWithCustomID", R"({"CustomId":"fuzz","CreateAccount":true})", {}})
                 .data.value("SessionTicket", "");
    if (ticket.empty()) std::abort();
  }
  std::string folder;
  std::unique_ptr<backend::Store> store;
  std::unique_ptr<backend::Service> service;
  std::string ticket;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::LogCapture logs(true);
  static Backend backend;
  const std::string body(reinterpret_cast<const char*>(data), size);
  bool read = false;
  try {
    const engine::Json parsed = backend::ParseRequestBody(body);
    if (!parsed.is_object() || Depth(parsed) > backend::kMaxRequestNesting) std::abort();
    read = true;
  } catch (const backend::ServiceError& error) {
    if (error.Code() != backend::ErrorCode::InvalidRequestBody) std::abort();
  }
  for (const char* operation : {"LoginWithCustomID", "UpdateUserData", "UpdatePlayerStatistics", "GetLeaderboard"}) {
    const backend::ServiceResponse response = backend.service->Handle({operation, body, backend.ticket});
    if (response.error == backend::ErrorCode::InternalServerError) std::abort();
    if (!read && response.error != backend::ErrorCode::InvalidRequestBody &&
        response.error != backend::ErrorCode::RequestTooLarge) {
      std::abort();
    }
  }
  logs.Clear();
  return 0;
}
