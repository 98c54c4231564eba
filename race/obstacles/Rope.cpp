#include "race/obstacles/Rope.h"

Rope* Rope::GetClosestRope(Controller& /*player*/) { return this; }
