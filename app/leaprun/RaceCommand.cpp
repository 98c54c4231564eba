#include "RaceCommand.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>

#include <fmt/format.h>

#include "LeakSuppressions.h"
#include "app/common/CommandLineNumber.h"
#include "app/common/RaceSession.h"
#include "app/common/RacerFigure.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/render/gl/Window.h"
#include "engine/storage/StorageError.h"
#include "race/ai/AILevels.h"
#include "race/flow/GameManager.h"
#include "race/level/Level.h"
#include "race/level/RankItem.h"
#include "race/level/RankingManager.h"
#include "race/racer/CharacterBase.h"
#include "race/racer/Controller.h"
#include "screens/hud/GamePlayUi.h"
#include "screens/panels/UiManagerNew.h"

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

bool IsStateName(const std::string& name) {
  for (int state = 0; state <= static_cast<int>(PlayerState::OnAirBoots); ++state) {
    if (name == StateName(static_cast<PlayerState>(state))) return true;
  }
  return false;
}

/// The longest a race may take when no `--seconds` bounds it: a race still going then has hung.
constexpr double longestRace = 600.0;
/// From the level's creation to GO: the 3-2-1 of one second each and half a second of GO.
constexpr double countdownLength = 3.5;
/// The longest the matchmaking may take before the level is built: it has hung then.
constexpr double longestMatchmaking = 30.0;

constexpr const char* panelNames[] = {"MainMenu", "Finish", "Search", "GamePlay", "WorldRecord", "Empty"};

/// How one racer's race went, as the summary tells it.
struct RacerRecord {
  engine::ObjectRef<Controller> racer;
  int laps = 0;
  /// Seconds after GO of its last lap crossing, −1 before any.
  double lastLapAt = -1.0;
  /// Seconds after GO at which its place was decided, −1 while open.
  double placedAt = -1.0;
  /// The lap it was knocked out in, 0 when it was not.
  int knockedOutInLap = 0;
};

/// Everything the run installs process-wide, removed again in reverse order.
class RaceRun {
 public:
  RaceRun(const RaceOptions& options, std::ostream& out) : options_(options), out_(out) {}

  int Run() {
    engine::Engine::Settings settings;
    settings.randomSeed = options_.seed;
    engine::Engine engine(settings);
    std::unique_ptr<RaceSession> session;
    try {
      session = std::make_unique<RaceSession>(options_.freshStore ? RaceStore::Throwaway : RaceStore::Persistent);
    } catch (const engine::StorageError& error) {
      out_ << error.what() << "\n";
      return 1;
    }
    if (!session->StoreNotice().empty()) out_ << session->StoreNotice() << "\n";
    return Race(engine, *session);
  }

 private:
  /// An event line, printed only when the events are asked for.
  void Event(std::string_view text) {
    if (options_.events) Print(text);
  }
  void Print(std::string_view text) { out_ << fmt::format("[{:8.3f}] {}\n", engine::Time::CurrentTime(), text); }
  double SinceStart() const { return engine::Time::CurrentTimeAsDouble() - startedAt_; }

  /// Builds the race scene again and starts its race, stepping frames with `step` through the matchmaking until the
  /// level stands; null (the reason printed) when it cannot. `code` is the exit code of a refusal.
  Controller* StartRace(engine::Engine& engine, int& code, const std::function<bool()>& step) {
    startedAt_ = -1.0;
    finishedAt_ = -1.0;
    levelCreatedAt_ = -1.0;
    playerRank_ = 0;
    records_.clear();
    refusal_.clear();
    code = 1;
    std::string error;
    // Each race builds the scene again, and with it the race flow's start-up, which lowers the computer racers'
    // level once per start of the game: a later race of this run keeps the level the last one left.
    const int levelBefore = AILevels::Instance().CurrentAILevel();
    const bool laterRace = racesStarted_++ > 0;
    Controller* player = session_->StartRace(engine, options_.autopilot, error, [&](GameManager& manager) {
      if (options_.mode) manager.defaultGameMode = *options_.mode;
      if (options_.aiLevel && !laterRace) {
        AILevels::Instance().SetCurrentAILevel(*options_.aiLevel);
      } else if (laterRace) {
        AILevels::Instance().SetCurrentAILevel(levelBefore);
      }
    });
    if (!player) {
      out_ << error << "\n";
      return nullptr;
    }
    if (!refusal_.empty()) {
      out_ << refusal_ << "\n";
      code = 2;
      return nullptr;
    }
    const engine::Ticks bound = engine.GetClock().scaledTicks + engine::SecondsToTicks(longestMatchmaking);
    while (levelCreatedAt_ < 0.0 && engine.GetClock().scaledTicks < bound) {
      if (!step()) return nullptr;
      WatchScreens();
    }
    if (!GameManager::Instance() || !GameManager::Instance()->currentLevel) {
      out_ << "the race scene " << options_.scene << " built no level\n";
      return nullptr;
    }
    for (Controller* racer : GameManager::Instance()->GetActivePlayers()) records_.push_back({racer});
    return player;
  }

  /// The command's choices of map and racer count, made as the search begins, before the matchmaking (subscribed
  /// ahead of the screens) builds the level. A choice the scene cannot race is refused and nothing is built.
  void ChooseRace() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    if (options_.map) {
      const int maps = static_cast<int>(manager->levels.size());
      if (*options_.map > maps) {
        refusal_ = fmt::format("--map {}: the race scene {} has {} map{}", *options_.map, options_.scene, maps,
                               maps == 1 ? "" : "s");
      }
      manager->currentMapIndex = MapId(*options_.map).ToIndex();
    }
    if (options_.racers) {
      int slots = static_cast<int>(manager->players.size());
      if (RankingManager* ranking = RankingManager::Instance()) {
        slots = std::min(slots, static_cast<int>(ranking->rankItems.size()));
      }
      if (*options_.racers > slots) {
        refusal_ = fmt::format("--racers {}: the race scene {} has room for {} racers", *options_.racers,
                               options_.scene, slots);
      }
      manager->activePlayerCount = *options_.racers;
    }
    if (!refusal_.empty()) manager->activePlayerCount = 0;  // races nobody: the refusal is printed instead
  }

  int Race(engine::Engine& engine, RaceSession& session) {
    session_ = &session;
    const bool drawn = options_.window || !options_.screenshot.empty();
    if (std::string error; !session.RegisterScene(options_.scene, drawn, error)) {
      out_ << error << "\n";
      return 1;
    }
    Subscribe();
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
      code = options_.screenshot.empty() ? RaceInWindow(engine, *window, renderer) : Capture(engine, *window);
    }
    engine.Step();  // the frame that forgets the renderer's hook
    return code;
  }

  /// One race on the tick clock, to a second after the player's result (or `seconds` after GO), then its summary.
  int RaceOnce(engine::Engine& engine) {
    int code = 1;
    Controller* player = StartRace(engine, code, [&engine] {
      engine.Step();
      return true;
    });
    if (!player) return code;
    PlayerState lastState = player->GetState();
    size_t nextTap = 0;
    const double limit = options_.seconds.value_or(longestRace);
    const engine::Ticks bound = engine.GetClock().scaledTicks + engine::SecondsToTicks(limit + 30.0);
    bool stopped = false;
    while (engine.GetClock().scaledTicks < bound) {
      if (startedAt_ >= 0.0) {
        if (SinceStart() >= limit) {
          stopped = true;
          break;
        }
        if (finishedAt_ >= 0.0 && engine::Time::CurrentTimeAsDouble() - finishedAt_ >= 1.0) break;
        if (!options_.autopilot && nextTap < options_.taps.size() && SinceStart() >= options_.taps[nextTap]) {
          Event(fmt::format("tap {}", nextTap + 1));
          engine.Input().InjectTap({240.0f, 400.0f});
          ++nextTap;
        }
      }
      engine.Step();
      WatchScreens();
      NotePlaces();
      if (player->GetState() != lastState && player->IsPlayerAlive()) {
        Event(fmt::format("{} {} -> {} at x={:.2f} y={:.2f}", player->GetPlayerName(), StateName(lastState),
                          StateName(player->GetState()), player->GetTransform()->Position().x,
                          player->GetTransform()->Position().y));
      }
      lastState = player->GetState();
    }
    if (startedAt_ < 0.0) {
      Print("the race never started");
      return 1;
    }
    for (const RacerRecord& record : records_) {
      if (const Controller* racer = record.racer.Get()) {
        const engine::Vector3 position = racer->GetTransform()->Position();
        Event(fmt::format("{} laps={} x={:.2f} y={:.2f} state={}", racer->GetPlayerName(), record.laps, position.x,
                          position.y, StateName(racer->GetState())));
      }
    }
    const bool hung = finishedAt_ < 0.0 && !(stopped && options_.seconds);
    PrintSummary(hung);
    return hung ? 1 : 0;
  }

  /// Notes the time and lap of every place decided since the last frame.
  void NotePlaces() {
    GameManager* manager = GameManager::Instance();
    if (!manager || startedAt_ < 0.0) return;
    for (RacerRecord& record : records_) {
      Controller* racer = record.racer.Get();
      if (!racer || record.placedAt >= 0.0 || manager->GetFinishingPlace(*racer) == 0) continue;
      record.placedAt = SinceStart();
      const bool finished = manager->gameMode == GameMode::fixedLap || manager->GetFinishingPlace(*racer) == 1;
      if (!finished && manager->activePlayerCount > 1) record.knockedOutInLap = std::max(lapOfLastCrossing_, 1);
    }
  }

  /// The race's map and mode, each racer's place and how its race went, and the player's result; `hung` when the
  /// race did not end within the longest race.
  void PrintSummary(bool hung) {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    const Level* level = manager->currentLevel.Get();
    const bool laps = manager->gameMode == GameMode::fixedLap;
    std::string levelName = level ? level->GetGameObject()->Name() : std::string("no level");
    if (const size_t clone = levelName.rfind("(Clone)"); clone != std::string::npos) levelName.erase(clone);
    out_ << fmt::format("map {} ({}), {}, {} racers, computer-racer level {}, seed {}\n",
                        manager->currentMapIndex.ToId().value, levelName,
                        laps ? fmt::format("{} laps", manager->lapCount) : std::string("battle royale"),
                        records_.size(), aiLevel_, options_.seed);

    std::vector<const RacerRecord*> order;
    for (const RacerRecord& record : records_) order.push_back(&record);
    auto place = [](const RacerRecord* record) {
      const Controller* racer = record->racer.Get();
      return racer ? racer->GetPlayerRank() : 1000;
    };
    std::stable_sort(order.begin(), order.end(), [&](auto* a, auto* b) { return place(a) < place(b); });
    for (const RacerRecord* record : order) {
      const Controller* racer = record->racer.Get();
      if (!racer) continue;
      std::string how;
      if (record->knockedOutInLap > 0) {
        how = fmt::format("knocked out in lap {} at {:.2f} s", record->knockedOutInLap, record->placedAt);
      } else if (record->placedAt >= 0.0) {
        how = fmt::format("finished in {:.2f} s", record->lastLapAt >= 0.0 ? record->lastLapAt : record->placedAt);
      } else {
        how = fmt::format("still racing, {} lap{} done", record->laps, record->laps == 1 ? "" : "s");
      }
      out_ << fmt::format("  {}. {:<12} {}\n", racer->GetPlayerRank(), racer->GetPlayerName(), how);
    }
    if (hung) {
      out_ << fmt::format("result: none, the race did not end within {:.0f} s\n", longestRace);
    } else if (finishedAt_ < 0.0) {
      out_ << fmt::format("result: none, stopped {:.0f} s after GO\n", SinceStart());
    } else {
      out_ << fmt::format("result: {} {} with rank {} of {}\n", manager->GetPlayerName(),
                          playerRank_ == 1 ? "won" : "lost", playerRank_, records_.size());
    }
  }

  /// Races one after another at the display's pace until the window closes or the platform quits. The window shows
  /// each race from its first frame with the level built: while the scene is built, nothing new is shown, and one
  /// frame is drawn off screen first so that the first one shown does not stall on uploading the level.
  int RaceInWindow(engine::Engine& engine, engine::Window& window, engine::Renderer& renderer) {
    using Clock = std::chrono::steady_clock;
    const double limit = options_.seconds.value_or(150.0);
    constexpr double afterFinish = 4.0;
    while (true) {
      int code = 1;
      bool closed = false;
      // The scene is built with its frames held back; the first one is drawn off screen, then the matchmaking runs
      // shown, at the display's pace.
      renderer.SetPresenting(false);
      bool presenting = false;
      auto present = [&] {
        if (presenting) return;
        renderer.RenderFrame();
        renderer.SetPresenting(true);
        presenting = true;
      };
      auto frame = [&] {
        present();
        const Clock::time_point frameStart = Clock::now();
        if (!window.PumpEvents() || engine::Application::IsQuitRequested()) {
          closed = true;
          return false;
        }
        engine.Step();
        std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
        return true;
      };
      if (!StartRace(engine, code, frame)) return closed ? 0 : code;
      present();
      const double builtAt = engine::Time::CurrentTimeAsDouble();
      while (true) {
        const Clock::time_point frameStart = Clock::now();
        if (!window.PumpEvents() || engine::Application::IsQuitRequested()) return 0;
        engine.Step();
        WatchScreens();
        const double now = engine::Time::CurrentTimeAsDouble();
        if (finishedAt_ >= 0.0 && now - finishedAt_ >= afterFinish) break;
        if (startedAt_ >= 0.0 && now - startedAt_ >= limit) break;
        if (startedAt_ < 0.0 && now - builtAt >= 30.0) break;  // a race that never starts is built again
        std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
      }
      Event("next race");
    }
  }

  /// Whether the frame to save is due.
  bool ShotDue() const {
    if (!options_.screenshotInState.empty()) {
      return enteredStateAt_ >= 0.0 && engine::Time::CurrentTimeAsDouble() - enteredStateAt_ >= 0.5;
    }
    if (options_.screenshotAtFinish)
      return finishedAt_ >= 0.0 && engine::Time::CurrentTimeAsDouble() - finishedAt_ >= 0.5;
    if (options_.screenshotAfter < 0.0f) {
      return levelCreatedAt_ >= 0.0 &&
             engine::Time::CurrentTimeAsDouble() - levelCreatedAt_ >= countdownLength + options_.screenshotAfter;
    }
    return startedAt_ >= 0.0 && SinceStart() >= options_.screenshotAfter;
  }

  /// Runs the race as fast as it can be drawn and saves the frame that is due.
  int Capture(engine::Engine& engine, engine::Window& window) {
    int code = 1;
    Controller* player = StartRace(engine, code, [&] {
      window.PumpEvents();
      engine.Step();
      return true;
    });
    if (!player) return code;
    const double limit = options_.screenshotAtFinish ? longestRace : 60.0;
    const engine::Ticks bound = engine.GetClock().scaledTicks + engine::SecondsToTicks(limit);
    size_t nextTap = 0;
    while (engine.GetClock().scaledTicks < bound && !ShotDue()) {
      window.PumpEvents();
      if (startedAt_ >= 0.0 && !options_.autopilot && nextTap < options_.taps.size() &&
          SinceStart() >= options_.taps[nextTap]) {
        engine.Input().InjectTap({240.0f, 400.0f});
        ++nextTap;
      }
      engine.Step();
      if (enteredStateAt_ < 0.0 && !options_.screenshotInState.empty() &&
          StateName(player->GetState()) == options_.screenshotInState) {
        enteredStateAt_ = engine::Time::CurrentTimeAsDouble();
      }
    }
    if (!ShotDue()) {
      Print(levelCreatedAt_ < 0.0 ? "the race never started" : "the race did not reach the frame to save");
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
    PrintLimbs(*player, *camera);
    PrintShownRows();
    if (GameManager* manager = GameManager::Instance(); manager && manager->countDownImage) {
      const engine::Image* image = manager->countDownImage.Get();
      const bool shown = image->GetGameObject()->ActiveInHierarchy();
      Print(fmt::format("countdown {}", shown && image->GetSprite() ? image->GetSprite()->Name() : "hidden"));
    }
    return 0;
  }

  /// Where the player's figure shows its head, hands and feet in the saved picture (pixels from the top-left, and
  /// the distance from the camera), and the player's state.
  void PrintLimbs(const Controller& player, const engine::Camera& camera) {
    const CharacterBase* model = player.activeCharacter.Get();
    if (!model) return;
    std::string line = fmt::format("limbs state {}", StateName(player.GetState()));
    for (const auto& [name, position] : RacerFigure::LimbPositions(*model->GetTransform())) {
      const engine::Vector3 point = camera.WorldToScreenPoint(position);
      line += fmt::format(" {} {:.0f},{:.0f},{:.2f}", name, point.x, static_cast<float>(camera.PixelHeight()) - point.y,
                          point.z);
    }
    Print(line);
  }

  /// The ranking rows on screen, top to bottom.
  void PrintShownRows() {
    RankingManager* ranking = RankingManager::Instance();
    if (!ranking) return;
    for (size_t i = 0; i < ranking->rankItems.size(); ++i) {
      const RankItem* row = ranking->rankItems[i].Get();
      if (!row || !row->GetGameObject()->ActiveInHierarchy() || !row->playerName) continue;
      Print(fmt::format("row {}: {}", i + 1, row->playerName->GetText()));
    }
  }

  /// Reports what the screens changed in the last frame: the panel shown, the lap display, the elimination notice.
  void WatchScreens() {
    GameUI::UiManagerNew* screens = GameUI::UiManagerNew::Instance();
    if (!screens) return;
    int shown = static_cast<int>(UiPanelType::Empty);
    const auto& panels = screens->Panels();
    for (size_t i = 0; i < panels.size(); ++i) {
      const GameUI::UiPanelBase* panel = panels[i].Get();
      const auto* group = panel ? panel->GetGameObject()->GetComponent<engine::CanvasGroup>() : nullptr;
      if (group && group->Alpha() > 0.0f) shown = static_cast<int>(i);
    }
    if (shown != shownPanel_) {
      shownPanel_ = shown;
      Event(fmt::format("panel {}", panelNames[shown]));
    }
    const GameUI::GamePlayUi* hud = screens->gamePlayPanel.Get();
    if (!hud) return;
    const std::string lap = hud->lapText ? hud->lapText->GetText() : std::string();
    if (lap != lapShown_) {
      lapShown_ = lap;
      if (!lap.empty()) Event(fmt::format("lap display {}", lap));
    }
    const engine::GameObject* note = hud->eliminateGo.Get();
    const std::string notice =
        note && note->ActiveInHierarchy() && hud->eliminateText ? hud->eliminateText->ParsedText() : std::string();
    if (notice != noticeShown_) {
      noticeShown_ = notice;
      if (!notice.empty()) Event(fmt::format("elimination notice {}", notice));
    }
  }

  RacerRecord* RecordOf(const Controller* racer) {
    for (RacerRecord& record : records_) {
      if (record.racer.Get() == racer) return &record;
    }
    return nullptr;
  }

  void Subscribe() {
    // First of the search's listeners: the choices are made before the matchmaking builds the level.
    subscriptions_.push_back(GameManager::StartSearchingEvent.SubscribeScoped([this] {
      Event("StartSearching");
      ChooseRace();
    }));
    subscriptions_.push_back(GameManager::LevelCreatedEvent.SubscribeScoped([this](Level* level) {
      levelCreatedAt_ = engine::Time::CurrentTimeAsDouble();
      aiLevel_ = AILevels::Instance().CurrentAILevel();
      Event(fmt::format("LevelCreated {}", level ? level->GetGameObject()->Name() : "?"));
    }));
    subscriptions_.push_back(GameManager::GameStartedEvent.SubscribeScoped([this](Level*) {
      startedAt_ = engine::Time::CurrentTimeAsDouble();
      Event("GameStarted");
    }));
    subscriptions_.push_back(GameManager::GameFinishedEvent.SubscribeScoped([this](GameMode mode, int rank) {
      finishedAt_ = engine::Time::CurrentTimeAsDouble();
      playerRank_ = rank;
      NotePlaces();
      Event(fmt::format("GameFinished {} rank {}", GameModeName(mode), rank));
    }));
    subscriptions_.push_back(Controller::LapFinishedEvent.SubscribeScoped([this](Controller* racer) {
      lapOfLastCrossing_ = racer->GetLapCount();
      if (RacerRecord* record = RecordOf(racer)) {
        record->laps = racer->GetLapCount();
        record->lastLapAt = SinceStart();
      }
      Event(fmt::format("LapFinished {} lap {}", racer->GetPlayerName(), racer->GetLapCount()));
    }));
  }

  const RaceOptions& options_;
  std::ostream& out_;
  /// The run's session, set for the length of `Race`.
  RaceSession* session_ = nullptr;
  double startedAt_ = -1.0;
  double finishedAt_ = -1.0;
  double levelCreatedAt_ = -1.0;
  /// When the player first took the state the screenshot waits for, −1 before.
  double enteredStateAt_ = -1.0;
  /// The player's rank as `GameFinished` reported it; 0 before.
  int playerRank_ = 0;
  /// Races started by this run.
  int racesStarted_ = 0;
  /// The computer racers' level when the level was built (the race moves it at the finish).
  int aiLevel_ = 0;
  /// The lap count of the latest crossing of the finish line by any racer.
  int lapOfLastCrossing_ = 0;
  /// Why the race asked for cannot be raced in the scene; empty when it can.
  std::string refusal_;
  std::vector<RacerRecord> records_;
  std::vector<engine::ScopedSubscription> subscriptions_;
  // What the screens showed after the last frame, as `WatchScreens` reported it.
  int shownPanel_ = -1;
  std::string lapShown_;
  std::string noticeShown_;
};

/// Reads the value after the option at `i`, moving `i` on; false (with `error`) when there is none.
bool TakeValue(const std::vector<std::string>& args, size_t& i, std::string& value, std::string& error) {
  if (i + 1 >= args.size()) {
    error = fmt::format("{} needs a value", args[i]);
    return false;
  }
  value = args[++i];
  return true;
}

bool TakeInt(const std::vector<std::string>& args, size_t& i, std::int64_t min, std::int64_t max,
             std::optional<int>& value, std::string& error) {
  const std::string option = args[i];
  std::string text;
  std::int64_t read = 0;
  if (!TakeValue(args, i, text, error) || !ParseWholeNumber(option, text, min, max, read, error)) return false;
  value = static_cast<int>(read);
  return true;
}

}  // namespace

void PrintRaceUsage(std::ostream& out) {
  out << "usage: leaprun race [--headless | --window | --screenshot PNG [--screenshot-at WHEN]] [--fresh-store]\n"
         "                   [--map N] [--mode battle-royale|laps] [--racers K] [--ai-level L] [--seed N]\n"
         "                   [--seconds S] [--taps T1,...] [--events] [--scene PATH]\n"
         "  --headless        one race on the tick clock, to a second after the player's result; prints a summary\n"
         "                    (default)\n"
         "  --window          races one after another in a window; a click, a touch or space is a tap\n"
         "  --screenshot P    draws a race in a hidden window and saves one frame to P\n"
         "  --screenshot-at W when that frame is taken: seconds after GO (default 4; -3.5 to 0 is the countdown),\n"
         "                    'finish' for half a second after the player's result, or a racer state (OnRope)\n"
         "                    for half a second after the player first takes it\n"
         "  --fresh-store     races on a new, throwaway store; the stored progress is neither read nor changed\n"
         "  --map N           the map to race, 1 to 15 (default: the next map of the stored progress)\n"
         "  --mode M          battle-royale (the last racer of each lap is out) or laps (3 laps, ranked by finish)\n"
         "  --racers K        racers taking part, the player included, 1 to 16 (default: the map's own count)\n"
         "  --ai-level L      the computer racers' level the race starts from, 0 to 100 (read as 10 to 90)\n"
         "  --seed N          seed of the random service (default 1)\n"
         "  --seconds S       stops the race S seconds after GO (default: when the race ends)\n"
         "  --taps T,...      the player taps at these seconds after GO instead of racing on autopilot\n"
         "  --events          prints the race's events as they happen, with the player's state changes\n"
         "  --scene PATH      the race scene template (default Scenes/MapsRace; Scenes/Race is the test level)\n";
}

bool ParseRaceOptions(const std::vector<std::string>& args, RaceOptions& options, std::string& error) {
  bool autopilotGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string option = args[i];
    std::string value;
    if (option == "--headless") {
      options.headless = true;
      options.window = false;
    } else if (option == "--window") {
      options.window = true;
      options.headless = false;
    } else if (option == "--autopilot") {
      autopilotGiven = true;
    } else if (option == "--fresh-store") {
      options.freshStore = true;
    } else if (option == "--events") {
      options.events = true;
    } else if (option == "--screenshot") {
      if (!TakeValue(args, i, options.screenshot, error)) return false;
      if (options.screenshot.empty()) {
        error = "--screenshot needs a file name";
        return false;
      }
    } else if (option == "--screenshot-at") {
      if (!TakeValue(args, i, value, error)) return false;
      options.screenshotAtFinish = value == "finish";
      options.screenshotInState = IsStateName(value) ? value : "";
      if (!options.screenshotAtFinish && options.screenshotInState.empty() &&
          !ParseDecimalNumber(option, value, -countdownLength, 600.0, options.screenshotAfter, error)) {
        error += " (or 'finish', or a racer state such as OnRope)";
        return false;
      }
    } else if (option == "--seed") {
      if (!TakeValue(args, i, value, error) || !ParseUnsignedNumber(option, value, options.seed, error)) return false;
    } else if (option == "--seconds") {
      float seconds = 0.0f;
      if (!TakeValue(args, i, value, error) || !ParseDecimalNumber(option, value, 0.001, 3600.0, seconds, error)) {
        return false;
      }
      options.seconds = seconds;
    } else if (option == "--taps") {
      if (!TakeValue(args, i, value, error)) return false;
      options.taps.clear();
      options.autopilot = false;
      std::string_view list = value;
      while (!list.empty()) {
        const size_t comma = list.find(',');
        float tap = 0.0f;
        if (!ParseDecimalNumber("--taps", list.substr(0, comma), 0.0, 3600.0, tap, error)) return false;
        options.taps.push_back(tap);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
        if (list.empty()) {
          error = "--taps: a tap time is missing after the last comma";
          return false;
        }
      }
    } else if (option == "--map") {
      if (!TakeInt(args, i, 1, 15, options.map, error)) return false;
    } else if (option == "--racers") {
      if (!TakeInt(args, i, 1, 16, options.racers, error)) return false;
    } else if (option == "--ai-level") {
      if (!TakeInt(args, i, 0, 100, options.aiLevel, error)) return false;
    } else if (option == "--mode") {
      if (!TakeValue(args, i, value, error)) return false;
      if (value == "battle-royale") {
        options.mode = GameMode::battleRoyale;
      } else if (value == "laps") {
        options.mode = GameMode::fixedLap;
      } else {
        error = fmt::format("--mode: \"{}\" is neither battle-royale nor laps", value);
        return false;
      }
    } else if (option == "--scene") {
      if (!TakeValue(args, i, options.scene, error)) return false;
    } else {
      error = fmt::format("unknown option \"{}\"", option);
      return false;
    }
  }
  if (autopilotGiven) options.autopilot = true;
  return true;
}

int RunRace(const RaceOptions& options, std::ostream& out) { return RaceRun(options, out).Run(); }

}  // namespace leaprun_app
