/*
 * Provides windows that write each logged hook call to one shared list, so tests can check the
 * order in which the window manager calls them. A hook goes through Note, which records the entry
 * and then runs an action a test may have stored for exactly that entry. This lets a test act from
 * inside a hook. The list and the actions are static, so they last from one test to the next until
 * Reset is called.
 */
#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/canvas/Button.h"
#include "engine/core/ObjectRef.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowWithArgs.h"
#include "ui/windows/WindowWithArgsAndResult.h"
#include "ui/windows/WindowWithResult.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ui_tests {
/// What the test windows' hooks did, in order: "<window> <hook>".
struct HookLog {
  // Created on first use and shared by all source files that include this header.
  static std::vector<std::string>& Entries() {
    static std::vector<std::string> entries;
    return entries;
  }
  static void Record(const std::string& entry) { Entries().push_back(entry); }
  /// Runs once, from the next hook of that kind (e.g. "InfoPopUp OnStartShowing"), then is forgotten.
  static std::function<void()>& Next(const std::string& hook) { return Actions()[hook]; }
  // The action is taken out of the map before it runs. It can therefore trigger the same hook
  // without running itself again, or store a new action for it. Looking up a hook with no action
  // adds an empty one, which is skipped.
  static void RunNext(const std::string& hook) {
    std::function<void()> action = std::exchange(Next(hook), {});
    if (action) action();
  }
  static void Reset() {
    Entries().clear();
    Actions().clear();
  }

 private:
  static std::map<std::string, std::function<void()>>& Actions() {
    static std::map<std::string, std::function<void()>> actions;
    return actions;
  }
};

/// Records every hook of the window it is mixed into.
template <class Base>
class Logged : public Base {
 public:
  // OnStartShowing is missing here because its parameters depend on the kind of window; the
  // derived classes log it themselves.
  void OnAppInitialized() override { Note("OnAppInitialized"); }
  void OnShown() override { Note("OnShown"); }
  void OnStartHiding() override { Note("OnStartHiding"); }
  void OnHidden() override { Note("OnHidden"); }

 protected:
  // The entry is recorded first, so anything the action causes is listed after it. For windows
  // with arguments the text is part of the entry, and a key for Next must contain it too, as in
  // "NamePopUp OnStartShowing Ann".
  void Note(const std::string& hook) {
    const std::string entry = std::string(this->TypeName()) + " " + hook;
    HookLog::Record(entry);
    HookLog::RunNext(entry);
  }
};

class LoggedWindow : public Logged<Corvane::Windows::Window> {
 public:
  void OnStartShowing() override { Note("OnStartShowing"); }
};

// This screen and the next five windows differ only in their type, which the manager uses to pick
// a window and which starts each log entry.
class MenuScreen final : public LoggedWindow {
  ENGINE_TYPE(MenuScreen)
};
class ShopScreen final : public LoggedWindow {
  ENGINE_TYPE(ShopScreen)
};
class GameScreen final : public LoggedWindow {
  ENGINE_TYPE(GameScreen)
};
class InfoPopUp final : public LoggedWindow {
  ENGINE_TYPE(InfoPopUp)
};
class ToastPopUp final : public LoggedWindow {
  ENGINE_TYPE(ToastPopUp)
};
class HudPanel final : public LoggedWindow {
  ENGINE_TYPE(HudPanel)
};

/// Answers true from its "Yes" button.
class ConfirmPopUp final : public Logged<Corvane::Windows::WindowWithResult<bool>> {
  ENGINE_TYPE(ConfirmPopUp)

  void Init(Corvane::Windows::WindowsManager* manager) override {
    WindowWithResult::Init(manager);
    // The button is used without a check, so its reference has to be filled in before Init runs.
    yesButton->OnClick().AddListener([this] { Answer(true); });
  }
  void OnStartShowing() override { Note("OnStartShowing"); }
  void Answer(bool value) { Resolve(value); }
  void Fail(const std::string& message) { Reject(Corvane::Core::MakeError(message)); }
  void Describe(engine::FieldVisitor& visitor) override {
    WindowWithResult::Describe(visitor);
    // The only place in this class through which the button reference can be set.
    visitor.Field("yesButton", yesButton);
  }

 private:
  engine::ObjectRef<engine::Button> yesButton;
};

/// Opened with a suggested name; answers with the name entered.
class NamePopUp final : public Logged<Corvane::Windows::WindowWithArgsAndResult<std::string, std::string>> {
  ENGINE_TYPE(NamePopUp)

  using Logged::OnStartShowing;
  void OnStartShowing(const std::string& suggestion) override { Note("OnStartShowing " + suggestion); }
  void Answer(const std::string& name) { Resolve(name); }
};

/// Keeps its own logic running while hidden.
class NoticePopUp final : public Logged<Corvane::Windows::WindowWithArgs<std::string>> {
  ENGINE_TYPE(NoticePopUp)

  using Logged::OnStartShowing;
  void OnStartShowing(const std::string& text) override { Note("OnStartShowing " + text); }
  // Counted, not logged, so that frames do not fill the list of hooks.
  void Update() override { ++updates; }
  int updates = 0;
};

/// Its set-up always fails.
class BrokenPopUp final : public LoggedWindow {
  // Init throws before any base set-up has run, which lets a test see how the manager copes with a
  // window that cannot be initialised.
  ENGINE_TYPE(BrokenPopUp)

  void Init(Corvane::Windows::WindowsManager* /*manager*/) override { throw std::runtime_error("no layout"); }
};
}  // namespace ui_tests
