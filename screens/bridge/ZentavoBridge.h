#pragma once

#include <exception>
#include <functional>

#include "engine/core/Behaviour.h"
#include "race/bridges/IZentavo.h"

/// The race's way to the rewards SDK: while it lives it is the installed `IZentavo`, and each call goes to the SDK's
/// facade (`ZentavoSDK::Zentavo`). The scene's bridges hold one.
class ZentavoBridge : public engine::Behaviour, public IZentavo {
  ENGINE_TYPE(ZentavoBridge)

 public:
  void Awake() override;
  void OnDestroy() override;

  void Init(std::function<void()> success, std::function<void(const std::exception&)> error) override;
  bool IsConnected() const override;
  void SetBannerShown(bool shown) override;
  void ShowRateUsWindow() override;
};
