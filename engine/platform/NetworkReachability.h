#pragma once

namespace engine {
/// How the device could reach the internet, as far as the device can tell without trying.
enum class NetworkReachability {
  NotReachable,
  ViaCarrier,
  ViaLocalArea,
};
}  // namespace engine
