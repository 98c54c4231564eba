#pragma once

#include <exception>
#include <functional>

/// The rewards SDK as the game uses it.
class IZentavo {
 public:
  virtual ~IZentavo() = default;

  /// Starts the SDK once. `success` runs when it is ready (at once when it already is); `error` runs with the reason
  /// when the start fails. A call made while a start runs only queues its `success`.
  virtual void Init(std::function<void()> success, std::function<void(const std::exception&)> error) = 0;
  /// The SDK's copy of the backend connection state.
  virtual bool IsConnected() const = 0;
  /// Shows or hides the SDK's advert banner.
  virtual void SetBannerShown(bool shown) = 0;
  /// Asks the SDK's rate-us module to show its window; its own rules decide whether it shows.
  virtual void ShowRateUsWindow() = 0;
};
