#pragma once

/// Puts the bridges' process-wide state back to a fresh start: no bridge in use, the interstitial pacing not started,
/// the rewards bridge not started. The race session calls it when its scene is torn down, so that the next one starts
/// as the first did.
void ResetBridgeProcessState();
