#pragma once

#include "WindowsFixture.h"
#include "core/app/App.h"
#include "core/interfaces/ILocalizationManager.h"
#include "engine/canvas/Text.h"
#include "engine/core/Transform.h"

#include <filesystem>
#include <optional>
#include <string>

namespace ui_tests {
/// The game's shipped window manager with the shipped standard windows, and ways to reach a window's nodes.
class ShippedWindowsFixture : public WindowsFixture {
 protected:
  void SetUp() override {
    UseAssets(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "assets");
    ASSERT_NE(Boot(), nullptr);
  }

  /// The path of a node inside a window, for `Tap` and `Find`.
  template <class W>
  std::string PathIn(const std::string& inside) {
    std::string path;
    for (engine::Transform* t = Get<W>()->GetTransform(); t != nullptr; t = t->Parent()) {
      path = path.empty() ? t->GetGameObject()->Name() : t->GetGameObject()->Name() + "/" + path;
    }
    return inside.empty() ? path : path + "/" + inside;
  }
  template <class W>
  bool Active(const std::string& inside) {
    return Find(PathIn<W>(inside))->ActiveInHierarchy();
  }
  template <class W>
  std::string TextOf(const std::string& inside) {
    return Find(PathIn<W>(inside))->template GetComponent<engine::Text>()->ParsedText();
  }
  /// Touches the screen's corner, where only a window's cover lies.
  void TapCover() { TapAt({3, 3}); }

  /// The value a promise has resolved with, if it has.
  template <class R>
  static std::optional<R> ValueOf(const Corvane::Core::Ref<Corvane::Core::IPromise<R>>& promise) {
    std::optional<R> value;
    promise->Done([&value](const R& result) { value = result; });
    return value;
  }

  static std::string Localized(const std::string& key) { return Corvane::Core::App<>::Core()->Local()->GetText(key); }
};
}  // namespace ui_tests
