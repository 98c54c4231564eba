/*
 * Puts the service behind an HTTP or HTTPS listener and turns its answers into JSON replies. Start
 * chooses the server type, registers the routes and the two fallback handlers, binds the port and
 * only then starts the thread that accepts connections. Requests run on the pool's threads and
 * read the service and the settings through the captured this, so both must outlive the serving
 * and stay unchanged during it. Stop ends the accept loop, joins the thread and drops the server,
 * in that order; the destructor does the same.
 */
#include "backend/http/HttpServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <stdexcept>

#include "engine/diagnostics/Log.h"

namespace backend {
namespace {

constexpr const char* kJson = "application/json";

// The HTTP library listens with a backlog of five, so a burst of new connections (many players at once) sees
// refused or one-second-late connections. Linux lets a listening socket's backlog be raised by listening again:
// find our socket among the process's descriptors by its port and do that.
void WidenListenBacklog(int port) {
  // Descriptors 0 to 2 are the standard streams. For a number that is closed or not a socket
  // getsockopt fails, so the scan passes over it.
  for (int fd = 3; fd < 4096; ++fd) {
    int accepting = 0;
    socklen_t size = sizeof accepting;
    if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &accepting, &size) != 0 || !accepting) continue;
    sockaddr_storage address{};
    socklen_t addressSize = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &addressSize) != 0) continue;
    int boundPort = 0;
    if (address.ss_family == AF_INET) boundPort = ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    if (address.ss_family == AF_INET6) boundPort = ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    if (boundPort == port) listen(fd, SOMAXCONN);
  }
}

void SendEnvelope(httplib::Response& res, const ServiceResponse& response) {
  res.status = HttpStatusOf(response.error);
  res.set_content(response.Envelope().dump(), kJson);
}

// The cross-promotion reply with one error entry.
void SendPromotionError(httplib::Response& res, int status, const std::string& key, const std::string& message) {
  engine::Json reply = {{"Success", false}, {"Errors", engine::Json::array()}};
  reply["Errors"].push_back({{"Key", key}, {"Messages", engine::Json::array({message})}});
  res.status = status;
  res.set_content(reply.dump(), kJson);
}

// Compares in time that does not depend on where the texts differ, so the key cannot be guessed byte by byte.
bool SameSecret(const std::string& given, const std::string& expected) {
  // Differences are gathered with no early exit: the loop runs over the whole expected text and
  // takes zero for bytes past the end of a shorter given one. A length mismatch is recorded at the
  // start, so a longer text that merely begins with the key still fails.
  unsigned char difference = given.size() == expected.size() ? 0 : 1;
  for (std::size_t i = 0; i < expected.size(); ++i)
    difference |= static_cast<unsigned char>(expected[i] ^ (i < given.size() ? given[i] : 0));
  return difference == 0;
}

}  // namespace

HttpServer::HttpServer(Service& service, HttpServerSettings settings)
    : service_(service), settings_(std::move(settings)) {}

HttpServer::~HttpServer() { Stop(); }

int HttpServer::Start() {
  if (server_) return port_;
  // One file alone is enough to choose TLS, so a half-filled setting ends in the exception below
  // instead of plain http.
  const bool tls = !settings_.certificateFile.empty() || !settings_.privateKeyFile.empty();
  if (tls) {
    auto secure =
        std::make_unique<httplib::SSLServer>(settings_.certificateFile.c_str(), settings_.privateKeyFile.c_str());
    if (!secure->is_valid()) throw std::runtime_error("cannot read the TLS certificate or key");
    server_ = std::move(secure);
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  const std::size_t threads = settings_.threads == 0 ? 1 : settings_.threads;
  // The library takes ownership of the pool returned here. A setting of 0 was raised to 1, since a
  // pool without threads would serve nothing.
  server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server_->set_payload_max_length(service_.Settings().maxBodyBytes);
  server_->set_keep_alive_max_count(1000);
  server_->set_tcp_nodelay(true);  // an answer goes out in two writes; Nagle would hold the second back

  server_->Post(R"(/Client/([A-Za-z]+))", [this](const httplib::Request& req, httplib::Response& res) {
    ServiceRequest request{req.matches[1].str(), req.body, req.get_header_value("X-Authorization")};
    SendEnvelope(res, service_.Handle(request));
  });
  if (settings_.promotionCatalog && !settings_.promotionApiKey.empty()) {
    server_->Get(R"(/api/v1/games/([A-Za-z0-9._-]+))", [this](const httplib::Request& req, httplib::Response& res) {
      // The key is checked before the lookup, so a caller without it gets 401 whether or not the
      // package id exists.
      if (!SameSecret(req.get_header_value("Api-Key"), settings_.promotionApiKey))
        return SendPromotionError(res, 401, "Api-Key", "The API key is missing or not valid");
      const engine::Json* game = settings_.promotionCatalog->Find(req.matches[1].str());
      if (!game) return SendPromotionError(res, 404, "game", "No game with this package id");
      const engine::Json reply = {{"Success", true}, {"Errors", engine::Json::array()}, {"Game", *game}};
      res.set_content(reply.dump(), kJson);
    });
  }
  if (settings_.offerPostback) {
    server_->Post("/OfferWall/Postback", [this](const httplib::Request& req, httplib::Response& res) {
      const OfferPostback::Answer answer =
          settings_.offerPostback->Handle(req.body, req.get_header_value("X-Postback-Signature"));
      res.status = answer.status;
      res.set_content(answer.body.dump(), kJson);
    });
  }
  server_->set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
    // The library calls this for error statuses, including those a route has set itself. A body
    // means the route has already answered, and that answer is left as it is.
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    ServiceResponse response;
    if (res.status == 413) {
      response.error = ErrorCode::RequestTooLarge;
      response.errorMessage = "the body is too large";
    } else if (res.status == 404 || res.status == 405) {
      response.error = ErrorCode::UnknownOperation;
      response.errorMessage = "no operation at that address";
    } else {
      response.error = ErrorCode::InvalidParams;
      response.errorMessage = "the request could not be read";
    }
    // SendEnvelope sets the status that belongs to the error code, so the library's own status is
    // kept and put back: a 405 stays 405 although UnknownOperation maps to 404.
    const int status = res.status;
    SendEnvelope(res, response);
    res.status = status;
    return httplib::Server::HandlerResponse::Handled;
  }));
  // An exception that leaves a route is answered with a fixed text, so its message does not reach
  // the client.
  server_->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    ServiceResponse response;
    response.error = ErrorCode::InternalServerError;
    response.errorMessage = "internal error";
    SendEnvelope(res, response);
  });

  port_ = settings_.port == 0 ? server_->bind_to_any_port(settings_.bind.c_str())
                              : (server_->bind_to_port(settings_.bind.c_str(), settings_.port) ? settings_.port : -1);
  if (port_ <= 0) {
    // Without this reset a later Start would take the server for a running one and return early
    // instead of trying to bind again.
    server_.reset();
    port_ = 0;
    throw std::runtime_error("cannot listen on " + settings_.bind + ":" + std::to_string(settings_.port));
  }
  WidenListenBacklog(port_);
  // The thread uses a plain pointer, which stays valid because Stop joins before it destroys the
  // server. The wait that follows matters to Stop too: the library's stop has an effect only once
  // the server is running.
  thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return port_;
}

void HttpServer::Stop() {
  if (!server_) return;
  server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
}

std::string HttpServer::BaseUrl() const {
  // The certificate alone decides here, as Start fails when only the key is set. The port is the
  // bound one only after Start; before that it is 0, even if the settings name another.
  const bool tls = !settings_.certificateFile.empty();
  return std::string(tls ? "https" : "http") + "://" + settings_.bind + ":" + std::to_string(port_);
}

}  // namespace backend
