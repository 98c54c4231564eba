#pragma once

/// The angle a direction arrow points at, in steps of 45 degrees; indexes each colour set's sprites.
enum class ArrowDirection { cc0 = 0, cc45 = 1, cc90 = 2, cc135 = 3, cc180 = 4, cc225 = 5, cc270 = 6, cc315 = 7 };
