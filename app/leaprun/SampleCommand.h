#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace leaprun_app {

/// `leaprun sample`: the rewards SDK's sample scene on the real SDK against the embedded backend, seeded with the
/// shipped seed file, on a throwaway store. Headless it runs for a while and reports the scene's screens; in a window
/// a developer presses its test buttons (Space and A enrol in the instant lotteries "test3" and "test").
struct SampleOptions {
  bool window = false;
  /// Headless: how long it runs; in a window, none (it runs until the window closes) unless given.
  float seconds = 0.0f;
  /// The seed file the embedded backend applies at start.
  std::string seedFile;
};

bool ParseSampleOptions(const std::vector<std::string>& args, SampleOptions& options, std::string& error);
void PrintSampleUsage(std::ostream& out);

/// Runs the sample and writes each screen it moves to onto `out`; 0 when it ran to its end, 1 when it could not start
/// or never reached its main screen headless.
int RunSample(const SampleOptions& options, std::ostream& out);

}  // namespace leaprun_app
