#include "RaceCommand.h"

#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string_view>

#include <fmt/format.h>

#include "HeadlessScreens.h"
#include "app/common/GameTypes.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/diagnostics/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "race/flow/GameManager.h"
#include "race/level/Level.h"
#include "race/racer/Controller.h"

namespace leaprun_app {

namespace {

const char* StateName(PlayerState state) {
  switch (state) {
    case PlayerState::OnGround:
      return "OnGround";
    case PlayerState::OnAir:
      return "OnAir";
    case PlayerState::ClimbingUp:
      return "ClimbingUp";
    case PlayerState::ClimbingDown:
      return "ClimbingDown";
    case PlayerState::OnZipline:
      return "OnZipline";
    case PlayerState::OnPole:
      return "OnPole";
    case PlayerState::OnLadder:
      return "OnLadder";
    case PlayerState::OnRope:
      return "OnRope";
    case PlayerState::OnSwing:
      return "OnSwing";
    case PlayerState::OnRamp:
      return "OnRamp";
    case PlayerState::OnAirBoots:
      return "OnAirBoots";
  }
  return "?";
}

bool ParseFloat(std::string_view text, float& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

/// Everything the run installs process-wide, removed again in reverse order.
class RaceRun {
 public:
  RaceRun(const RaceOptions& options, std::ostream& out) : options_(options), out_(out) {}

  int Run() {
    engine::Engine::Settings settings;
    settings.randomSeed = options_.seed;
    engine::Engine engine(settings);

    // A fresh store of its own: a run starts from a new installation and never touches the player's progress.
    const std::filesystem::path storeFile =
        std::filesystem::temp_directory_path() / fmt::format("leaprun-race-{}.sqlite", static_cast<long>(getpid()));
    RemoveStore(storeFile);
    auto store = std::make_unique<engine::KeyValueStore>(storeFile);
    engine::PlayerPrefs::SetCurrent(store.get());
    engine::TypeRegistry registry;
    RegisterGameTypes(registry);
    engine::TypeRegistry::SetCurrent(&registry);

    const int code = Race(engine);

    GameManager::ResetForTests();
    Controller::LapFinishedEvent.Clear();
    engine::Resources::ResetForTests();
    engine::TypeRegistry::SetCurrent(nullptr);
    engine::PlayerPrefs::SetCurrent(nullptr);
    store.reset();
    RemoveStore(storeFile);
    return code;
  }

  static void RemoveStore(const std::filesystem::path& file) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix, ignored);
  }

 private:
  void Print(std::string_view text) { out_ << fmt::format("[{:8.3f}] {}\n", engine::Time::CurrentTime(), text); }

  int Race(engine::Engine& engine) {
    std::shared_ptr<engine::Template> scene;
    try {
      scene = engine::Resources::LoadChecked<engine::Template>(options_.scene);
    } catch (const std::exception& error) {
      out_ << "race scene " << options_.scene << " does not load: " << error.what() << "\n";
      return 1;
    }
    engine::SceneManager::Register(0, "Race", [scene] { engine::Instantiate(*scene); });
    engine::SceneManager::LoadScene(0);
    engine.Step();
    GameManager* manager = GameManager::Instance();
    if (!manager || manager->players.empty() || !manager->players.front()) {
      out_ << "race scene " << options_.scene << " has no race flow with racers\n";
      return 1;
    }

    Subscribe();
    HeadlessScreens screens([this](std::string_view line) { Print(line); });
    engine.Step();  // the racers' set-up frame
    manager->LoadingFinished();
    manager->StartSearching();

    Controller* player = manager->players.front().Get();
    PlayerState lastState = player->GetState();
    size_t nextTap = 0;
    const engine::Ticks limit = engine::SecondsToTicks(options_.seconds + 10.0);
    while (engine.GetClock().scaledTicks < limit) {
      if (startedAt_ >= 0.0) {
        const double sinceStart = engine::Time::CurrentTimeAsDouble() - startedAt_;
        if (sinceStart >= options_.seconds) break;
        if (nextTap < options_.taps.size() && sinceStart >= options_.taps[nextTap]) {
          Print(fmt::format("tap {}", nextTap + 1));
          engine.Input().InjectTap({240.0f, 400.0f});
          ++nextTap;
        }
      }
      engine.Step();
      if (player->GetState() != lastState && player->IsPlayerAlive()) {
        Print(fmt::format("{} {} -> {} at x={:.2f} y={:.2f}", player->GetPlayerName(), StateName(lastState),
                          StateName(player->GetState()), player->GetTransform()->Position().x,
                          player->GetTransform()->Position().y));
      }
      lastState = player->GetState();
    }
    if (startedAt_ < 0.0) {
      Print("the race never started");
      return 1;
    }
    for (const auto& entry : manager->players) {
      if (Controller* racer = entry.Get(); racer && racer->PlayerIsActive()) {
        const engine::Vector3 position = racer->GetTransform()->Position();
        Print(fmt::format("{} laps={} x={:.2f} y={:.2f} state={}", racer->GetPlayerName(), racer->GetLapCount(),
                          position.x, position.y, StateName(racer->GetState())));
      }
    }
    return 0;
  }

  void Subscribe() {
    subscriptions_.push_back(GameManager::StartSearchingEvent.SubscribeScoped([this] { Print("StartSearching"); }));
    subscriptions_.push_back(GameManager::LevelCreatedEvent.SubscribeScoped(
        [this](Level* level) { Print(fmt::format("LevelCreated {}", level ? level->GetGameObject()->Name() : "?")); }));
    subscriptions_.push_back(GameManager::GameStartedEvent.SubscribeScoped([this](Level*) {
      startedAt_ = engine::Time::CurrentTimeAsDouble();
      Print("GameStarted");
    }));
    subscriptions_.push_back(GameManager::GameFinishedEvent.SubscribeScoped(
        [this](GameMode mode, int rank) { Print(fmt::format("GameFinished {} rank {}", GameModeName(mode), rank)); }));
    subscriptions_.push_back(Controller::LapFinishedEvent.SubscribeScoped([this](Controller* racer) {
      Print(fmt::format("LapFinished {} lap {}", racer->GetPlayerName(), racer->GetLapCount()));
    }));
  }

  const RaceOptions& options_;
  std::ostream& out_;
  double startedAt_ = -1.0;
  std::vector<engine::ScopedSubscription> subscriptions_;
};

}  // namespace

void PrintRaceUsage(std::ostream& out) {
  out << "usage: leaprun race [--headless] [--seed N] [--seconds S] [--taps T1,T2,...] [--scene PATH]\n"
         "  --seed N        seed of the random service (default 1)\n"
         "  --seconds S     seconds of racing after the countdown (default 12)\n"
         "  --taps T,...    the player's taps, in seconds after the countdown (default 3; empty: none)\n"
         "  --scene PATH    the race scene template (default Scenes/Race)\n";
}

bool ParseRaceOptions(const std::vector<std::string>& args, RaceOptions& options) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--seed" && hasValue) {
      const std::string& text = args[++i];
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), options.seed);
      if (error != std::errc() || end != text.data() + text.size()) return false;
    } else if (arg == "--seconds" && hasValue) {
      if (!ParseFloat(args[++i], options.seconds) || options.seconds <= 0.0f) return false;
    } else if (arg == "--taps" && hasValue) {
      options.taps.clear();
      std::string_view list = args[++i];
      while (!list.empty()) {
        const size_t comma = list.find(',');
        float tap = 0.0f;
        if (!ParseFloat(list.substr(0, comma), tap) || tap < 0.0f) return false;
        options.taps.push_back(tap);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
      }
    } else if (arg == "--scene" && hasValue) {
      options.scene = args[++i];
    } else {
      return false;
    }
  }
  return true;
}

int RunRace(const RaceOptions& options, std::ostream& out) { return RaceRun(options, out).Run(); }

}  // namespace leaprun_app
