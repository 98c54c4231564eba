/*
 * Delegates the process-wide reset to three classes, each through its own ResetForTests.
 */
#include "screens/bridge/BridgeProcessState.h"

#include "screens/analytics/FireBase.h"
#include "screens/bridge/AdManager.h"
#include "screens/bridge/MyBrickly.h"

void ResetBridgeProcessState() {
  AdManager::ResetForTests();
  MyBrickly::ResetForTests();
  FireBase::ResetForTests();
}
