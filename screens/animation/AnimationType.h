#pragma once

namespace ToolScripts {

/// The property an animation record drives: position, Euler angles (degrees) or scale.
enum class AnimationType { Move = 0, Rotate = 1, Scale = 2 };

/// What a record does at the end of a pass: start again from the beginning, turn round, or stay at the end.
enum class LoopType { Loop = 0, PingPong = 1, Once = 2 };

}  // namespace ToolScripts
