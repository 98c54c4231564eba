/*
 * Assembles a backend inside the running process in dependency order: store, service, then HTTP
 * server. Each layer holds on to the one before it, so shutdown begins at the HTTP end.
 */
#include "backend/embedded/EmbeddedServer.h"

#include "backend/admin/Seed.h"
#include "backend/store/SqliteDatabase.h"

namespace backend {

std::unique_ptr<EmbeddedServer> EmbeddedServer::Start(EmbeddedServerOptions options) {
  std::unique_ptr<EmbeddedServer> server(new EmbeddedServer());
  server->store_ = std::make_unique<Store>(std::make_unique<SqliteDatabase>(options.databaseFile));
  // The tables must exist before the seed writes to them.
  server->store_->Migrate();
  if (!options.seedFile.empty()) ApplySeedFile(*server->store_, options.seedFile);
  ServiceSettings service;
  service.facebookTestTokens = std::move(options.facebookTestTokens);
  server->service_ = std::make_unique<Service>(*server->store_, std::move(options.functions), std::move(service));
  // One player talks to it: a few threads, not a deployment's 64.
  HttpServerSettings settings;
  settings.threads = 4;
  if (!options.offerPostbackSecret.empty()) {
    // The clock callback keeps a reference to the service, which `http_`, declared after it, does
    // not outlive.
    Service& served = *server->service_;
    settings.offerPostback = std::make_shared<const OfferPostback>(*server->store_, options.offerPostbackSecret,
                                                                   [&served] { return served.Now(); });
  }
  server->http_ = std::make_unique<HttpServer>(*server->service_, settings);
  server->http_->Start();
  return server;
}

EmbeddedServer::~EmbeddedServer() {
  // `http_` is still null when an earlier step of `Start` threw.
  if (http_) http_->Stop();
}

}  // namespace backend
