#pragma once

#include "engine/canvas/Text.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

namespace GameUI {

/// The finish panel's gold-for-an-advert button: a rewarded advert watched through grants `CoinCount` gold once,
/// and the button hides itself, so one finish pays at most once.
class GetCoinButton : public engine::Behaviour {
  ENGINE_TYPE(GetCoinButton)

  /// The gold granted.
  int CoinCount = 100;
  engine::ObjectRef<engine::Text> title;
  engine::ObjectRef<engine::Text> count;

  void Describe(engine::FieldVisitor& visitor) override;
  /// Wires the click of the button on this object to `OnClick`.
  void Start() override;

  /// The title "get" and the amount.
  void UpdateInfo();
  /// Asks for a rewarded advert; its reward adds the gold, reports it and hides the button.
  void OnClick();

 private:
  void Reward();
};

}  // namespace GameUI
