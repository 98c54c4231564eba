/*
 * Runs the rewards SDK's sample scene on a throwaway store and an embedded backend, and prints
 * each screen the scene moves to. RunSample builds the parts in order (engine, store, type
 * registry, backend services, scene template), then gives the engine to a headless or a windowed
 * loop. Both loops learn the scene's state by looking its nodes up after a frame. The store and
 * the registry are made current through process-wide pointers to objects RunSample owns, so it
 * clears those pointers before the objects go.
 */
#include "SampleCommand.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include <fmt/format.h>

#include "WindowedRun.h"
#include "app/common/CommandLineNumber.h"
#include "app/common/GameStore.h"
#include "app/common/GameTypes.h"
#include "app/common/RewardsServices.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/canvas/Text.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/gl/Renderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/StorageError.h"
#include "rewards/sdk/ZentavoApp.h"

namespace leaprun_app {

namespace {

constexpr const char* sampleScene = "Scenes/ZentavoSample";
/// Headless runs stop after this long when no time is given.
constexpr float defaultHeadlessSeconds = 10.0f;

/// The screen the sample shows, read from its scene: "loading", "main screen", "error: <text>" or "none".
std::string SampleScreen() {
  // The name is the one RunSample's scene registration gives the root; until the scene has been
  // loaded there is no such object and the answer is "none".
  engine::GameObject* root = engine::GameObject::Find("ZentavoSample");
  if (root == nullptr) return "none";
  auto shown = [root](const char* node) {
    engine::Transform* found = root->GetTransform()->Find(node);
    return found != nullptr && found->GetGameObject()->ActiveSelf();
  };
  // A missing node or one without a Text component gives an empty string, so a report can still be
  // written.
  auto text = [root](const char* node) {
    engine::Transform* found = root->GetTransform()->Find(node);
    auto* label = found != nullptr ? found->GetGameObject()->GetComponent<engine::Text>() : nullptr;
    return label != nullptr ? label->ParsedText() : std::string();
  };
  // The order decides when several nodes are active: Main wins over Error, Error over Loading.
  // RunHeadless recognises success by the words "main screen" at the start of this text, so the
  // two must change together. The balance is part of the text: going from 10 to 20 Quibs counts as
  // a new screen and is reported.
  if (shown("Main")) return "main screen, " + text("Main/Quibs") + " Quibs";
  if (shown("Error")) return "error: " + text("Error");
  if (shown("Loading")) return "loading";
  return "none";
}

/// Reports the screen when it changes; true when it did.
bool ReportScreen(std::string& last, std::ostream& out) {
  // `last` starts empty and SampleScreen never returns an empty text, so the first call reports
  // even "none".
  const std::string now = SampleScreen();
  if (now == last) return false;
  last = now;
  out << fmt::format("[{:8.3f}] {}\n", engine::Time::CurrentTimeAsDouble(), now);
  out.flush();
  return true;
}

int RunHeadless(engine::Engine& engine, float seconds, std::ostream& out) {
  using Clock = std::chrono::steady_clock;
  std::string last;
  bool reachedMain = false;
  // The embedded backend answers on its own threads: frames follow the wall clock so its answers arrive in time.
  const auto end = Clock::now() + std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000.0f));
  // Tested before each frame: 0.1 seconds becomes 100 ms, room for about six frames of 16.667 ms.
  while (Clock::now() < end) {
    const Clock::time_point frameStart = Clock::now();
    engine.Step();
    ReportScreen(last, out);
    // Stays true once set, so an error after the main screen does not change the exit code. rfind
    // from position 0 can match only at the start, which makes it a prefix test.
    reachedMain = reachedMain || last.rfind("main screen", 0) == 0;
    // Sleeps to a deadline counted from the frame's start, not for a fixed time; a frame longer
    // than 1/60 second goes straight on to the next one.
    std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
  }
  return reachedMain ? 0 : 1;
}

int RunInWindow(engine::Engine& engine, float seconds, std::ostream& out) {
  WindowedRun run;
  run.title = "Zentavo sample";
  run.seconds = seconds;
  // The scene is loaded from this callback because RunWindowed calls it once the renderer exists;
  // RunSample has registered scene 0 by then.
  run.start = [](engine::Renderer&, std::ostream&) {
    engine::SceneManager::LoadScene(0);
    return true;
  };
  std::string last;
  // `last` is held by reference, which holds up because RunWindowed returns before this function
  // does. The callback never ends the loop.
  run.afterFrame = [&last](std::ostream& log) {
    ReportScreen(last, log);
    return true;
  };
  return RunWindowed(engine, run, out);
}

}  // namespace

void PrintSampleUsage(std::ostream& out) {
  out << "usage: leaprun sample [--headless | --window] [--seconds S] [--seed-file FILE]\n"
         "  --headless       runs without a window and reports the sample's screens (default)\n"
         "  --window         the sample in a window: its buttons call the rewards SDK; Space and A enrol in the\n"
         "                   instant lotteries \"test3\" and \"test\"\n"
         "  --seconds S      how long it runs, 0.1 to 3600 (headless default 10; in a window until it closes)\n"
         "  --seed-file FILE the embedded backend's seed (default: the shipped backend/seed/Seed.json)\n";
}

bool ParseSampleOptions(const std::vector<std::string>& args, SampleOptions& options, std::string& error) {
  // Set before the loop so that --seed-file can replace it; options that skip this function keep
  // an empty path, which RunSample reports as not found.
  options.seedFile = LEAPRUN_SEED_FILE;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    const bool hasValue = i + 1 < args.size();
    if (option == "--headless") {
      options.window = false;
    } else if (option == "--window") {
      options.window = true;
    } else if (option == "--seconds" || option == "--seed-file") {
      if (!hasValue) {
        error = option + " needs a value";
        return false;
      }
      // Takes the value and moves past it: with "--seconds 2.5" at indexes 0 and 1, the loop goes
      // on at 2. A repeated option overwrites the earlier one.
      const std::string& value = args[++i];
      if (option == "--seed-file") {
        options.seedFile = value;
      } else if (!ParseDecimalNumber(option, value, 0.1, 3600.0, options.seconds, error)) {
        return false;
      }
    } else {
      error = fmt::format("unknown option \"{}\"", option);
      return false;
    }
  }
  return true;
}

int RunSample(const SampleOptions& options, std::ostream& out) {
  std::error_code missing;
  // With the error code argument, a path that cannot be examined gives false instead of an
  // exception.
  if (!std::filesystem::is_regular_file(options.seedFile, missing)) {
    out << "seed file " << options.seedFile << " not found\n";
    return 1;
  }
  engine::Engine engine;
  GameStore store;
  try {
    store = GameStore::OpenThrowaway();
  } catch (const engine::StorageError& failure) {
    out << failure.what() << "\n";
    return 1;
  }
  if (!store.notice.empty()) out << store.notice << "\n";
  // Has to come before the SetInt below, which writes to the current store.
  engine::PlayerPrefs::SetCurrent(store.store.get());
  // The sample is a developer's scene on a store of its own: the privacy policy counts as accepted, so the login
  // does not wait behind the consent window.
  engine::PlayerPrefs::SetInt("privacy_policy_accepted", 1);
  engine::TypeRegistry registry;
  RegisterGameTypes(registry);
  engine::TypeRegistry::SetCurrent(&registry);

  int exitCode = 1;
  {
    // Declared outside the try so that both outlive it; the services end with this block, after
    // the SDK is unloaded and before their database file is removed.
    std::unique_ptr<RewardsServices> services;
    std::shared_ptr<engine::Template> scene;
    try {
      RewardsServices::Options serviceOptions;
      // The backend's database lies beside the store under a longer name: a store "a.db" gets
      // "a.db.backend.db". The removal at the end builds the same name again.
      serviceOptions.databaseFile = std::filesystem::path(store.store->File()).parent_path() /
                                    (store.store->File().filename().string() + ".backend.db");
      serviceOptions.seedFile = options.seedFile;
      services = RewardsServices::Start(serviceOptions);
      scene = engine::Resources::LoadChecked<engine::Template>(sampleScene);
    } catch (const std::exception& failure) {
      // exitCode is still 1 here, and the check below skips the run, even when the services
      // started and only the scene failed; the clean-up is shared by both outcomes.
      out << "the sample does not start: " << failure.what() << "\n";
    }
    if (services && scene) {
      // The lambda holds its own share of the template, so the registration can build the scene
      // whenever it is loaded. SampleScreen finds the root by this name.
      engine::SceneManager::Register(0, "ZentavoSample",
                                     [scene] { engine::Instantiate(*scene)->SetName("ZentavoSample"); });
      if (options.window) {
        exitCode = RunInWindow(engine, options.seconds, out);
      } else {
        engine::SceneManager::LoadScene(0);
        exitCode = RunHeadless(engine, options.seconds > 0.0f ? options.seconds : defaultHeadlessSeconds, out);
      }
    }
    // The SDK's modules go before the backend client and the embedded server they speak to.
    if (ZentavoSDK::ZentavoApp::Exists()) ZentavoSDK::ZentavoApp::Unload();
  }
  std::error_code ignored;
  // A file that was never created, as when the services did not start, is no failure here.
  std::filesystem::remove(std::filesystem::path(store.store->File()).string() + ".backend.db", ignored);
  engine::Resources::ResetForTests();
  // The current pointers are cleared while the registry and the store still exist, and the store
  // is closed only after that.
  engine::TypeRegistry::SetCurrent(nullptr);
  engine::PlayerPrefs::SetCurrent(nullptr);
  store.Close();
  return exitCode;
}

}  // namespace leaprun_app
