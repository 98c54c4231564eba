#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backend/functions/GameFunctions.h"
#include "backend/http/HttpServer.h"
#include "backend/service/FunctionRegistry.h"
#include "backend/service/Service.h"
#include "backend/social/FacebookTestToken.h"
#include "backend/store/Store.h"

namespace backend {

/// What the game's embedded server runs on.
struct EmbeddedServerOptions {
  /// The SQLite file; created with its tables when missing.
  std::filesystem::path databaseFile;
  /// A seed file applied at every start; none when empty.
  std::filesystem::path seedFile;
  /// The server functions it serves: the game's own unless a caller says otherwise.
  FunctionRegistry functions = GameFunctions();
  /// The Facebook sign-ins it accepts; none by default.
  std::vector<FacebookTestToken> facebookTestTokens;
  /// The secret the offer providers sign their postbacks with; the postback route is served only when it is set.
  std::string offerPostbackSecret;
};

/// A whole backend in the game's process: SQLite store, service and HTTP front on a free loopback port, for a game
/// that has no backend address configured. Serves from `Start` until destroyed.
class EmbeddedServer {
 public:
  /// Opens (or creates) the database, migrates and seeds it, and starts serving. Throws `StoreError` or
  /// `std::runtime_error` when any step fails.
  static std::unique_ptr<EmbeddedServer> Start(EmbeddedServerOptions options);

  ~EmbeddedServer();

  /// "http://127.0.0.1:<port>": the address the game's backend client is given.
  std::string BaseUrl() const { return http_->BaseUrl(); }
  Service& GetService() { return *service_; }

 private:
  EmbeddedServer() = default;

  std::unique_ptr<Store> store_;
  std::unique_ptr<Service> service_;
  std::shared_ptr<const OfferPostback> offerPostback_;
  std::unique_ptr<HttpServer> http_;
};

}  // namespace backend
