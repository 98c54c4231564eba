#pragma once

namespace engine {

/// How the friction or bounciness of two touching colliders is combined. When the two sides ask for different
/// modes, the one later in the list Average, Minimum, Multiply, Maximum wins.
enum class PhysicMaterialCombine { Average = 0, Multiply = 1, Minimum = 2, Maximum = 3 };

}  // namespace engine
