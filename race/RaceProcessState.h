#pragma once

/// Puts the race's process-wide state back to a fresh start: the tuning values to their defaults, the race flow's
/// and the racers' static events emptied, the banner height to 0. Tests and the race session call it when a race
/// world is torn down, so that the next one starts as the first did.
void ResetRaceProcessState();
