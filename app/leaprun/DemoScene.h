#pragma once

namespace leaprun_app {

/// A small scene that exercises the engine loop until the race exists: three balls fall and bounce, a tap makes the
/// first one jump, and a heartbeat routine reports once a second. It asks the platform to quit after `seconds`.
void BuildDemoScene(float seconds);

}  // namespace leaprun_app
