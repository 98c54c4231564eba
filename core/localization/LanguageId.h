#pragma once

#include "engine/platform/SystemLanguage.h"

namespace Corvane::Core {
/// The language identifier of the framework's localisation: the engine's enumeration of system languages (43
/// names, English 10, Unknown 42). Sheets name languages by these names; stored choices keep the numbers.
using LanguageId = engine::SystemLanguage;
}  // namespace Corvane::Core
