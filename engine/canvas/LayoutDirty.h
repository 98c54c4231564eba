#pragma once

namespace engine {

/// Asks for the UI layout pass (root canvas sizes, then layout groups) in the next layout phase. Whatever changes what
/// the pass reads calls it: rect transforms (anchoring, position, parent, children, active flag), the UI parts on a
/// node, layout groups, canvases, canvas scalers and the screen. A layout phase that nobody asked for does nothing.
void MarkLayoutDirty();

}  // namespace engine
