/*
 * Holds the installed client as a plain pointer, neither owned nor deleted here.
 */
#include "packages/ad_network/AdNetwork.h"

namespace packages::ad_network {
namespace {
AdNetwork* current = nullptr;
}

AdNetwork* AdNetwork::Current() { return current; }
void AdNetwork::SetCurrent(AdNetwork* network) { current = network; }
}  // namespace packages::ad_network
