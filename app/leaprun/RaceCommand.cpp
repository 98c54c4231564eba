#include "RaceCommand.h"

#include <charconv>
#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>

#include <fmt/format.h>

#include "LeakSuppressions.h"
#include "app/common/HeadlessScreens.h"
#include "app/common/RaceSession.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/render/gl/Window.h"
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
    RaceSession session;
    return Race(engine, session);
  }

 private:
  void Print(std::string_view text) { out_ << fmt::format("[{:8.3f}] {}\n", engine::Time::CurrentTime(), text); }

  /// Builds the race scene again and starts its race; null (the reason printed) when it has no race flow.
  Controller* StartRace(engine::Engine& engine) {
    startedAt_ = -1.0;
    finishedAt_ = -1.0;
    std::string error;
    Controller* player = session_->StartRace(engine, options_.autopilot, error);
    if (!player) out_ << error << "\n";
    return player;
  }

  int Race(engine::Engine& engine, RaceSession& session) {
    session_ = &session;
    const bool drawn = options_.window || !options_.screenshot.empty();
    if (std::string error; !session.RegisterScene(options_.scene, drawn, error)) {
      out_ << error << "\n";
      return 1;
    }
    Subscribe();
    HeadlessScreens screens([this](std::string_view line) { Print(line); });
    if (!drawn) return RaceOnce(engine);

    engine::Window::Options windowOptions;
    windowOptions.hidden = !options_.screenshot.empty();
    std::string error;
    KeepGlDriverLoaded();
    std::unique_ptr<engine::Window> window = engine::Window::Open(windowOptions, &error);
    if (!window) {
      out_ << "cannot open a window: " << error << "\n";
      return 1;
    }
    int code = 0;
    {
      engine::Renderer renderer(engine, window.get());
      if (!renderer.IsActive()) {
        out_ << "cannot draw in the window: " << renderer.Error() << "\n";
        return 1;
      }
      code = options_.screenshot.empty() ? RaceInWindow(engine, *window) : Capture(engine, *window);
    }
    engine.Step();  // the frame that forgets the renderer's hook
    return code;
  }

  /// One race on the tick clock with the scripted taps, then the racers' final places.
  int RaceOnce(engine::Engine& engine) {
    Controller* player = StartRace(engine);
    if (!player) return 1;
    GameManager* manager = GameManager::Instance();
    PlayerState lastState = player->GetState();
    size_t nextTap = 0;
    const engine::Ticks limit = engine.GetClock().scaledTicks + engine::SecondsToTicks(options_.seconds + 10.0);
    while (engine.GetClock().scaledTicks < limit) {
      if (startedAt_ >= 0.0) {
        const double sinceStart = engine::Time::CurrentTimeAsDouble() - startedAt_;
        if (sinceStart >= options_.seconds) break;
        if (options_.autopilot && finishedAt_ >= 0.0 && engine::Time::CurrentTimeAsDouble() - finishedAt_ >= 1.0) break;
        if (!options_.autopilot && nextTap < options_.taps.size() && sinceStart >= options_.taps[nextTap]) {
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

  /// Races one after another at the display's pace until the window closes or the platform quits.
  int RaceInWindow(engine::Engine& engine, engine::Window& window) {
    using Clock = std::chrono::steady_clock;
    const double limit = options_.secondsGiven ? options_.seconds : 150.0;
    constexpr double afterFinish = 4.0;
    while (true) {
      if (!StartRace(engine)) return 1;
      const double builtAt = engine::Time::CurrentTimeAsDouble();
      while (true) {
        const Clock::time_point frameStart = Clock::now();
        if (!window.PumpEvents() || engine::Application::IsQuitRequested()) return 0;
        engine.Step();
        const double now = engine::Time::CurrentTimeAsDouble();
        if (finishedAt_ >= 0.0 && now - finishedAt_ >= afterFinish) break;
        if (startedAt_ >= 0.0 && now - startedAt_ >= limit) break;
        if (startedAt_ < 0.0 && now - builtAt >= 30.0) break;  // a race that never starts is built again
        std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
      }
      Print("next race");
    }
  }

  /// Runs the race as fast as it can be drawn and saves the frame `screenshotAfter` seconds after the countdown.
  int Capture(engine::Engine& engine, engine::Window& window) {
    Controller* player = StartRace(engine);
    if (!player) return 1;
    const engine::Ticks limit = engine.GetClock().scaledTicks + engine::SecondsToTicks(60.0);
    size_t nextTap = 0;
    while (engine.GetClock().scaledTicks < limit) {
      window.PumpEvents();
      if (startedAt_ >= 0.0) {
        const double sinceStart = engine::Time::CurrentTimeAsDouble() - startedAt_;
        if (!options_.autopilot && nextTap < options_.taps.size() && sinceStart >= options_.taps[nextTap]) {
          engine.Input().InjectTap({240.0f, 400.0f});
          ++nextTap;
        }
        if (sinceStart >= options_.screenshotAfter) break;
      }
      engine.Step();
    }
    if (startedAt_ < 0.0) {
      Print("the race never started");
      return 1;
    }
    if (!engine::Screenshot::Capture(options_.screenshot)) {
      out_ << "cannot write " << options_.screenshot << "\n";
      return 1;
    }
    // Where the player's centre is in the saved picture, and the colour it is drawn in.
    engine::Camera* camera = engine::Camera::Main();
    const engine::Vector3 point =
        camera ? camera->WorldToScreenPoint(player->GetTransform()->Position()) : engine::Vector3::zero;
    const float fromTop = camera ? static_cast<float>(camera->PixelHeight()) - point.y : 0.0f;
    const engine::Color skin = player->playerColor;
    Print(fmt::format("screenshot {} player at {:.0f},{:.0f} skin {:.3f},{:.3f},{:.3f}", options_.screenshot, point.x,
                      fromTop, skin.r, skin.g, skin.b));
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
    subscriptions_.push_back(GameManager::GameFinishedEvent.SubscribeScoped([this](GameMode mode, int rank) {
      finishedAt_ = engine::Time::CurrentTimeAsDouble();
      Print(fmt::format("GameFinished {} rank {}", GameModeName(mode), rank));
    }));
    subscriptions_.push_back(Controller::LapFinishedEvent.SubscribeScoped([this](Controller* racer) {
      Print(fmt::format("LapFinished {} lap {}", racer->GetPlayerName(), racer->GetLapCount()));
    }));
  }

  const RaceOptions& options_;
  std::ostream& out_;
  /// The run's session, set for the length of `Race`.
  RaceSession* session_ = nullptr;
  double startedAt_ = -1.0;
  double finishedAt_ = -1.0;
  std::vector<engine::ScopedSubscription> subscriptions_;
};

}  // namespace

void PrintRaceUsage(std::ostream& out) {
  out << "usage: leaprun race [--headless | --window | --screenshot PNG] [--autopilot] [--seed N] [--seconds S]\n"
         "                   [--taps T1,...] [--scene PATH]\n"
         "  --headless      one race on the tick clock, printing its events (default)\n"
         "  --window        races one after another in a window; a click, a touch or space is a tap\n"
         "  --screenshot P  draws a race in a hidden window and saves a frame 4 s after the countdown to P\n"
         "  --autopilot     the computer-racer brain plays the player's racer; the race ends a second after its "
         "finish\n"
         "  --seed N        seed of the random service (default 1)\n"
         "  --seconds S     seconds of racing after the countdown (default 12)\n"
         "  --taps T,...    the player's taps, in seconds after the countdown (default 3; empty: none)\n"
         "  --scene PATH    the race scene template (default Scenes/Race; Scenes/MapsRace, the maps, when drawn)\n";
}

bool ParseRaceOptions(const std::vector<std::string>& args, RaceOptions& options) {
  bool sceneGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--headless") {
      options.headless = true;
      options.window = false;
    } else if (arg == "--window") {
      options.window = true;
      options.headless = false;
    } else if (arg == "--autopilot") {
      options.autopilot = true;
    } else if (arg == "--screenshot" && hasValue) {
      options.screenshot = args[++i];
    } else if (arg == "--seed" && hasValue) {
      const std::string& text = args[++i];
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), options.seed);
      if (error != std::errc() || end != text.data() + text.size()) return false;
    } else if (arg == "--seconds" && hasValue) {
      if (!ParseFloat(args[++i], options.seconds) || options.seconds <= 0.0f) return false;
      options.secondsGiven = true;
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
      sceneGiven = true;
    } else {
      return false;
    }
  }
  // The drawn game races on the maps; the headless run keeps the test level its checks are written for.
  if (!sceneGiven && (options.window || !options.screenshot.empty())) options.scene = "Scenes/MapsRace";
  return true;
}

int RunRace(const RaceOptions& options, std::ostream& out) { return RaceRun(options, out).Run(); }

}  // namespace leaprun_app
