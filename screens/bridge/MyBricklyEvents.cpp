/*
 * Translates the race's event enum into the bridge's own, matching by name and not by number, then
 * passes the event and its text on to `MyBrickly::LogEvent`.
 */
#include "screens/bridge/MyBricklyEvents.h"

#include "screens/bridge/MyBrickly.h"

namespace {

MyBrickly::Event ToBridgeEvent(IMyBrickly::Event eventType) {
  switch (eventType) {
    case IMyBrickly::Event::Win:
      return MyBrickly::Event::Win;
    case IMyBrickly::Event::Lose:
      return MyBrickly::Event::Lose;
    case IMyBrickly::Event::Interstitial:
      return MyBrickly::Event::Interstitial;
    case IMyBrickly::Event::Buy:
      return MyBrickly::Event::Buy;
    case IMyBrickly::Event::GetMoreMoneyForAds:
      return MyBrickly::Event::GetMoreMoneyForAds;
    case IMyBrickly::Event::TryAgainForAds:
      return MyBrickly::Event::TryAgainForAds;
    case IMyBrickly::Event::SecondChance:
      return MyBrickly::Event::SecondChance;
    case IMyBrickly::Event::Money2X:
      return MyBrickly::Event::Money2X;
  }
  // A value with no case above is reported as `Win`, so a new race event needs its own case here.
  return MyBrickly::Event::Win;
}

}  // namespace

void MyBricklyEvents::LogEvent(Event eventType, const std::string& eventName) {
  MyBrickly::LogEvent(ToBridgeEvent(eventType), eventName);
}
