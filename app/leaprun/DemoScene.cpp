/*
 * Runs a self-contained demo on the engine's own callbacks. BuildDemoScene creates the balls and a
 * director; the balls then move themselves in FixedUpdate, while the director's coroutine logs
 * their heights, injects one tap through the input system and finally quits the application. The
 * injected tap reaches the first ball by the same mouse button check as a real one.
 */
#include "DemoScene.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/diagnostics/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/random/Random.h"

namespace leaprun_app {

namespace {

constexpr float kGravity = -9.81f;
constexpr float kJumpSpeed = 6.0f;

/// Falls under gravity on each fixed step and bounces off the floor; the first ball jumps on a tap.
class Ball : public engine::Behaviour {
  ENGINE_TYPE(Ball)

  explicit Ball(bool jumpsOnTap) : jumpsOnTap_(jumpsOnTap) {}

  void Update() override {
    if (jumpsOnTap_ && engine::Input::GetMouseButtonDown(0)) {
      // Replaces the speed instead of adding to it, so a tap works the same in mid-air. From rest
      // on the floor, 6 m/s lifts the ball about 36 / 19.62 = 1.8 m.
      velocityY_ = kJumpSpeed;
      engine::Log::Info("t={:.2f}s tap: '{}' jumps", engine::Time::CurrentTime(), Name());
    }
  }

  void FixedUpdate() override {
    engine::Transform* t = GetTransform();
    velocityY_ += kGravity * engine::Time::DeltaTime();
    engine::Vector3 p = t->Position();
    p.y += velocityY_ * engine::Time::DeltaTime();
    if (p.y < 0.0f) {
      p.y = 0.0f;
      // Slower bounces are not logged, so a ball coming to rest does not flood the log.
      if (velocityY_ < -1.0f) {
        engine::Log::Info("t={:.2f}s '{}' bounces at {:.2f} m/s", engine::Time::CurrentTime(), Name(), -velocityY_);
      }
      // Keeps 60% of the speed: landing at -5 m/s sends the ball up at 3 m/s. The height was not
      // negative before this step, so the speed here is downward and the flip points up.
      velocityY_ = -velocityY_ * 0.6f;
    }
    t->SetPosition(p);
  }

 private:
  bool jumpsOnTap_;
  float velocityY_ = 0.0f;
};

/// Reports the balls' heights once a second, taps once, and ends the demo.
class Director : public engine::Behaviour {
  ENGINE_TYPE(Director)

  explicit Director(float seconds) : seconds_(seconds) {}

  void Start() override { StartCoroutine(Run()); }

 private:
  engine::Routine Run() {
    // The fraction is cut off: 3.7 seconds give three reports, and less than one second ends the
    // demo without any.
    for (int second = 1; second <= static_cast<int>(seconds_); ++second) {
      co_await engine::WaitForSeconds{1.0f};
      std::string heights;
      for (auto* ball : engine::Engine::Current().FindObjectsOfType<Ball>()) {
        heights += fmt::format(" {}={:.2f}", ball->Name(), ball->GetTransform()->Position().y);
      }
      engine::Log::Info("t={:.2f}s frame {}:{}", engine::Time::CurrentTime(), engine::Time::FrameCount(), heights);
      if (second == 1) engine::Input::Current().InjectTap({270.0f, 480.0f});
    }
    engine::Log::Info("demo finished after {} frames", engine::Time::FrameCount());
    engine::Application::Quit();
  }
  float seconds_;
};

}  // namespace

void BuildDemoScene(float seconds) {
  for (int i = 0; i < 3; ++i) {
    // DressDemoScene looks the balls up by these names, ball1 to ball3.
    engine::GameObject* ball = engine::GameObject::Create(fmt::format("ball{}", i + 1));
    ball->GetTransform()->SetPosition({static_cast<float>(i), engine::Random::Range(1.0f, 4.0f), 0.0f});
    ball->AddComponent<Ball>(i == 0);
  }
  engine::GameObject::Create("director")->AddComponent<Director>(seconds);
}

}  // namespace leaprun_app
