#pragma once

/// Whether this build carries the developer panel and the developer buttons (`SettingsManager`, `ClearSave`): scenes
/// can name them only then. A release build leaves them out; the race then reads the tuning values alone.
#ifndef LEAPRUN_DEVELOPER_TOOLS
#define LEAPRUN_DEVELOPER_TOOLS 0
#endif
inline constexpr bool developerToolsBuilt = LEAPRUN_DEVELOPER_TOOLS != 0;
