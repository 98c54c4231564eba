#pragma once

#include <memory>
#include <string>
#include <thread>

#include "backend/http/HttpServerSettings.h"
#include "backend/service/Service.h"

namespace httplib {
class Server;
}

namespace backend {

/// The service over HTTP: POST /Client/<operation> with the JSON body, the session ticket in the "X-Authorization"
/// header, and the envelope of `ServiceResponse::Envelope` as the answer, sent with the HTTP status of its code.
/// Bodies larger than the service's limit are refused before they are read whole. With a promotion catalog, also
/// GET /api/v1/games/<package id> with the "Api-Key" header: {"Success":true,"Errors":[],"Game":<record>}, or
/// Success false with one error entry and the status 401 (missing or wrong key) or 404 (no such game). With an offer
/// postback, also POST /OfferWall/Postback from the offer providers (`OfferPostback`).
class HttpServer {
 public:
  HttpServer(Service& service, HttpServerSettings settings);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  /// Binds and starts serving on a thread of its own; returns the port. Throws `std::runtime_error` when the address
  /// cannot be bound or the TLS files cannot be read.
  int Start();

  /// Stops serving and joins the thread; requests in flight finish first. Safe to call twice.
  void Stop();

  int Port() const { return port_; }
  /// "http://127.0.0.1:<port>" (https with TLS).
  std::string BaseUrl() const;

 private:
  Service& service_;
  HttpServerSettings settings_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace backend
