#pragma once

#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace testing_support {

/// What is plainly wrong with how the active children of `parent` are laid out, one line per fault: two children
/// whose rectangles overlap, a child that reaches out of the parent's rectangle, and a text (a child's or one inside
/// it) whose laid-out lines do not fit its own rectangle. Empty when nothing is. Lay the canvases out first.
std::vector<std::string> LayoutFaults(const engine::Transform& parent);

}  // namespace testing_support
