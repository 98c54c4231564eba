/*
 * Gives the demo scene something to look at and runs the engine in a window. DressDemoScene adds a
 * camera, a light, a floor and a caption, and puts meshes on the balls it finds by name, so the
 * balls must be created first. RunInWindow opens the window, sets up the renderer and hands the
 * loop to a real-time driver that pumps the window's events.
 */
#include "DemoWindow.h"

#include <fmt/format.h>

#include <iostream>
#include <string>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/loop/RealTimeDriver.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/Window.h"

namespace leaprun_app {

void DressDemoScene() {
  engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->GetTransform()->SetPosition({1.0f, 2.5f, -9.0f});
  // The balls stand at x 0, 1 and 2, so the camera sits and looks at x 1 to centre them.
  cameraObject->GetTransform()->LookAt({1.0f, 1.5f, 0.0f});
  cameraObject->AddComponent<engine::Camera>()->SetBackgroundColor({0.45f, 0.7f, 0.95f, 1.0f});
  engine::GameObject::Create("Sun")->GetTransform()->SetEulerAngles({50.0f, -30.0f, 0.0f});
  engine::GameObject::Find("Sun")->AddComponent<engine::Light>();

  engine::GameObject* floor = engine::PrimitiveMesh::CreateObject(engine::PrimitiveType::Plane, "Floor");
  // The balls' positions stop at y 0, so the floor lies half a unit lower to leave room for the
  // lower half of each sphere.
  floor->GetTransform()->SetPosition({1.0f, -0.5f, 0.0f});
  floor->GetTransform()->SetLocalScale({0.6f, 1.0f, 0.6f});
  floor->GetComponent<engine::MeshRenderer>()->GetMaterial()->color = {0.35f, 0.75f, 0.4f, 1.0f};

  // In the order of the ball names. The first must stay red, as ball1 is the one that jumps and
  // the caption calls it the red ball.
  const engine::Color colours[] = {{0.95f, 0.35f, 0.3f, 1.0f}, {0.3f, 0.55f, 0.95f, 1.0f}, {0.95f, 0.8f, 0.3f, 1.0f}};
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* ball = engine::GameObject::Find(fmt::format("ball{}", i + 1));
    // A scene without this ball is still dressed with the rest.
    if (!ball) continue;
    ball->AddComponent<engine::MeshFilter>()->SetPrimitive(engine::PrimitiveType::Sphere);
    ball->AddComponent<engine::MeshRenderer>()->GetMaterial()->color = colours[i];
  }

  engine::GameObject* canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
  canvas->AddComponent<engine::Canvas>();
  auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
  scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1080, 1920});
  engine::GameObject* caption = engine::GameObject::Create<engine::RectTransform>("Caption", canvas->GetTransform());
  auto* rect = static_cast<engine::RectTransform*>(caption->GetTransform());
  // Anchored to the whole top edge, so the size delta is relative in x and absolute in y. On a
  // canvas 1080 wide the caption is 1080 - 80 = 1000 wide, 40 from each side, and with the pivot
  // at its top it covers 80 to 280 below the edge.
  rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  rect->SetPivot({0.5f, 1.0f});
  rect->SetSizeDelta({-80.0f, 200.0f});
  rect->SetAnchoredPosition({0.0f, -80.0f});
  auto* text = caption->AddComponent<engine::Text>();
  text->SetText("Tap, click or press <b>space</b>: the red ball jumps");
  text->SetFontSize(48.0f);
  text->SetAlignment(engine::TextAnchor::MiddleCenter);
  text->SetColor({0.1f, 0.1f, 0.2f, 1.0f});
}

std::int64_t RunInWindow(engine::Engine& engine, std::int64_t maxFrames) {
  std::string error;
  std::unique_ptr<engine::Window> window = engine::Window::Open(engine::Window::Options{}, &error);
  if (!window) {
    std::cerr << "leaprun: cannot open a window: " << error << "\n";
    // -1 reports a failure to open the window or to draw in it; otherwise the result is what the
    // driver's Run returns.
    return -1;
  }
  // Declared after the window it draws in, so it is destroyed first, while the window still
  // exists.
  engine::Renderer renderer(engine, window.get());
  if (!renderer.IsActive()) {
    std::cerr << "leaprun: cannot draw in the window: " << renderer.Error() << "\n";
    return -1;
  }
  return engine::RealTimeDriver(engine).Run([&] { return window->PumpEvents(); }, maxFrames);
}

}  // namespace leaprun_app
