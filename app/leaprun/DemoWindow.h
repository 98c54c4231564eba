#pragma once

#include <cstdint>

namespace engine {
class Engine;
}

namespace leaprun_app {

/// Gives the demo scene something to look at: a camera, a sun, a floor, a sphere on each ball and a caption. Call it
/// right after BuildDemoScene, in the same scene builder.
void DressDemoScene();

/// Opens the game's window and runs `engine` in it with the wall clock until the platform quits, the window closes
/// or `maxFrames` ran. Returns the frames run, or -1 (the reason printed) when no window can be opened.
std::int64_t RunInWindow(engine::Engine& engine, std::int64_t maxFrames);

}  // namespace leaprun_app
