#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace packages::install_referrer {
/// What the store reports about where the install came from.
struct ReferrerDetails {
  std::string referrer;
  std::chrono::sys_seconds installTime{};
  std::chrono::sys_seconds clickTime{};
  /// Empty when the information was collected.
  std::string error;
  /// The error came from an exception while collecting.
  bool isException = false;
};

/// The store's install-referrer client on the desktop: the referrer is a setting, LEAPRUN_INSTALL_REFERRER, or
/// "organic" without it; both times are the moment of the fetch. Every subscriber receives each answer, on the
/// thread that fetches.
class InstallReferrerClient {
 public:
  using Handler = std::function<void(const ReferrerDetails&)>;
  using Subscription = std::uint64_t;

  /// The referrer of an install that came from no campaign.
  static constexpr const char* organic = "organic";

  /// A client whose answers come from `source` (the setting when empty).
  explicit InstallReferrerClient(std::function<ReferrerDetails()> source = {});

  /// The process's client, answering from the setting.
  static InstallReferrerClient& Shared();

  /// Subscribes to the "referrer collected" notice; the id unsubscribes.
  Subscription Subscribe(Handler handler);
  /// Ends a subscription; an unknown id is ignored.
  void Unsubscribe(Subscription id);
  /// The live subscriptions.
  std::size_t SubscriberCount() const { return handlers.size(); }

  /// Collects the information and notifies every subscriber. Handlers may unsubscribe while notified.
  void FetchReferrer();

  /// The answer of the setting now.
  static ReferrerDetails FromSetting();

 private:
  std::function<ReferrerDetails()> source;
  std::map<Subscription, Handler> handlers;
  Subscription nextId = 1;
};
}  // namespace packages::install_referrer
