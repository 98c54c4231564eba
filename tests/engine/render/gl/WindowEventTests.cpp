/*
 * Hands made-up SDL events to the window's HandleEvent and checks what reaches the engine. Input
 * is read after a Step, which turns the events handled since the last one into that frame's
 * presses, releases and touches, while pause and focus messages are checked without waiting for
 * one. The clipboard and quit checks go through the SDL library itself, to show that the window
 * and SDL share the same state.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/canvas/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/gl/SdlClipboard.h"
#include "engine/render/gl/Window.h"

namespace engine {
namespace {

/// Writes down the application messages it gets.
class AppListener final : public Behaviour {
  ENGINE_TYPE(AppListener)
  void OnApplicationPause(bool paused) override { events.push_back(paused ? "pause" : "resume"); }
  void OnApplicationFocus(bool focused) override { events.push_back(focused ? "focus" : "blur"); }
  std::vector<std::string> events;
};

SDL_Event WindowEvent(Uint8 which) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = which;
  return event;
}

// The zeroed event leaves the repeat count at 0, so this is a fresh press unless the caller sets
// it.
SDL_Event Key(Uint32 type, SDL_Keycode key) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = key;
  return event;
}

// Fills the button member of the event union, so it suits button presses and releases, not motion.
// As in SDL, y counts down from the top.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  return event;
}

/// An SDL function as the program reaches it: from the library the window loaded when it opened.
template <class Function>
Function* Sdl(const char* name) {
  // RTLD_NOLOAD yields a handle only if the library is already in the process, so a missing one
  // gives null here instead of a fresh load. Callers use decltype for the signature alone, which
  // needs no linking to SDL.
  void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  return library ? reinterpret_cast<Function*>(dlsym(library, name)) : nullptr;
}

using WindowEventTest = testing_support::RenderFixture;

TEST_F(WindowEventTest, TheWindowInstallsTheDesktopClipboardWhichReachesSdl) {
  EXPECT_EQ(Platform().InstalledClipboard(), &SdlClipboard::Instance());
  SdlClipboard::Instance().SetText("LEAP-1234");
  auto* getText = Sdl<decltype(SDL_GetClipboardText)>("SDL_GetClipboardText");
  auto* setText = Sdl<decltype(SDL_SetClipboardText)>("SDL_SetClipboardText");
  auto* release = Sdl<decltype(SDL_free)>("SDL_free");
  ASSERT_TRUE(getText && setText && release);
  char* held = getText();
  ASSERT_NE(held, nullptr);
  EXPECT_STREQ(held, "LEAP-1234");
  // SDL allocates the text it returns, so SDL's own free has to release it.
  release(held);
  // The other direction: text set without going through SdlClipboard must still be what it reads.
  setText("from another program");
  EXPECT_EQ(SdlClipboard::Instance().Text(), "from another program");
}

TEST_F(WindowEventTest, TheWindowSizesTheScreenAndFlipsPointerCoordinatesToTheBottomLeft) {
  EXPECT_EQ(Screen::Width(), 540);
  EXPECT_EQ(Screen::Height(), 960);
  EXPECT_EQ(GetWindow().Width(), 540);

  Window& window = GetWindow();
  window.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // 20 pixels below the top of a window 960 high is 960 - 20 = 940 above the bottom.
  EXPECT_EQ(Input::MousePosition(), Vector2(10, 940));
  window.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 10, 20));
  // Both events fall into one step: the release and the new press are each seen, and the position
  // is that of the later event, 960 - 900 = 60.
  window.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 300, 900, SDL_BUTTON_RIGHT));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::MousePosition(), Vector2(300, 60));

  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 7;
  // SDL gives finger positions as fractions of the window: 0.5 x 540 = 270 across, and 960 - 0.25
  // x 960 = 720 up.
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  window.HandleEvent(finger);
  Step();
  ASSERT_EQ(Input::TouchCount(), 1u);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(270, 720));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

TEST_F(WindowEventTest, TheSpaceBarIsATapAndEscapeTheBackKey) {
  Window& window = GetWindow();
  window.HandleEvent(Key(SDL_KEYDOWN, SDLK_SPACE));
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the jump reads the primary button";
  // A key has no position, so the tap lands in the middle of the 540 x 960 window.
  EXPECT_EQ(Input::MousePosition(), Vector2(270, 480));
  window.HandleEvent(Key(SDL_KEYUP, SDLK_SPACE));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));

  // The bar was released above, so a repeat wrongly taken for a tap would show up as a new press.
  SDL_Event repeat = Key(SDL_KEYDOWN, SDLK_SPACE);
  repeat.key.repeat = 1;
  window.HandleEvent(repeat);
  Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "a held key's repeats are no taps";

  window.HandleEvent(Key(SDL_KEYDOWN, SDLK_ESCAPE));
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  window.HandleEvent(Key(SDL_KEYDOWN, SDLK_q));
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Q));
}

TEST_F(WindowEventTest, MinimiseRestoreFocusAndCloseReachTheEngine) {
  auto* listener = GameObject::Create("Listener")->AddComponent<AppListener>();
  Window& window = GetWindow();
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));  // reported twice, paused once
  EXPECT_TRUE(window.IsMinimised());
  // Counted after minimising, so that the next step can be compared with it.
  const std::int64_t drawn = GetRenderer().FramesDrawn();
  Step();
  EXPECT_EQ(GetRenderer().FramesDrawn(), drawn) << "nothing is drawn while minimised";
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  // The last two messages arrive with no step in between, in the order of the window events.
  EXPECT_EQ(listener->events, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
  Step();
  EXPECT_EQ(GetRenderer().FramesDrawn(), drawn + 1);

  // With no quit pending this returns true, so the false below comes from the pushed event.
  EXPECT_TRUE(window.PumpEvents());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  auto* push = Sdl<decltype(SDL_PushEvent)>("SDL_PushEvent");
  ASSERT_TRUE(push);
  // Goes into SDL's own queue rather than to HandleEvent, because PumpEvents has to find it there.
  push(&quit);
  EXPECT_FALSE(window.PumpEvents());
  EXPECT_TRUE(Platform().IsQuitRequested());
}

}  // namespace
}  // namespace engine
