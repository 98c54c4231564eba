/*
 * Passes each fetched referrer record to the subscribers, held in a map by ascending id; no record
 * is kept, so a late subscriber waits for the next fetch.
 */
#include "packages/install_referrer/InstallReferrerClient.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace packages::install_referrer {
InstallReferrerClient::InstallReferrerClient(std::function<ReferrerDetails()> source)
    : source(source ? std::move(source) : std::function<ReferrerDetails()>(&InstallReferrerClient::FromSetting)) {}

InstallReferrerClient& InstallReferrerClient::Shared() {
  static InstallReferrerClient client;
  return client;
}

InstallReferrerClient::Subscription InstallReferrerClient::Subscribe(Handler handler) {
  Subscription id = nextId++;
  handlers.emplace(id, std::move(handler));
  return id;
}

void InstallReferrerClient::Unsubscribe(Subscription id) { handlers.erase(id); }

void InstallReferrerClient::FetchReferrer() {
  ReferrerDetails details = source();
  // Handlers may change the map while it is being walked, so the ids are copied first. A handler
  // removed meanwhile is skipped; one added meanwhile is not called.
  std::vector<Subscription> ids;
  ids.reserve(handlers.size());
  for (const auto& [id, handler] : handlers) ids.push_back(id);
  for (Subscription id : ids) {
    auto found = handlers.find(id);
    if (found == handlers.end()) continue;
    // A copy, so a handler that unsubscribes itself does not destroy the function being run.
    Handler handler = found->second;
    handler(details);
  }
}

ReferrerDetails InstallReferrerClient::FromSetting() {
  ReferrerDetails details;
  const char* setting = std::getenv("LEAPRUN_INSTALL_REFERRER");
  details.referrer = setting != nullptr ? setting : organic;
  details.installTime = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  details.clickTime = details.installTime;
  return details;
}
}  // namespace packages::install_referrer
