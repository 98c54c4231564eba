/*
 * Works out what a player sees from the live object tree. ScreenObject maps a screen to its root
 * object, and ShownScreen asks for these roots in a fixed order and returns the first one visible.
 * VisibleTexts and PressableButtons walk such a root with VisitShown and collect its texts or
 * buttons. Visibility has two halves: Transparent looks upward from an object, VisitShown looks
 * downward, and callers combine them. Nothing is cached, so each answer holds only for the moment
 * of the call.
 */
#include "app/common/GameScreen.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Text.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "screens/bonus/BonusFinishUi.h"
#include "screens/bonus/BonusLoadingUi.h"
#include "screens/finish/FinishUi.h"
#include "screens/hud/GamePlayUi.h"
#include "screens/loading/LoadingPanel.h"
#include "screens/menu/MainMenuUi.h"
#include "screens/panels/UiManagerNew.h"
#include "screens/record/WorldRecordUi.h"
#include "screens/search/SearchUi.h"
#include "ui/privacy/PrivacyPolicyWindow.h"

namespace leaprun_app {

namespace {

bool Collapsed(const engine::GameObject& object);

/// Whether a canvas group on the object or above it makes it transparent, or an object above it has no size.
bool Transparent(const engine::GameObject& object) {
  // The walk starts at the object itself and goes up to the root; a single group at zero alpha is
  // enough, whatever the groups below it say.
  for (const engine::Transform* at = object.GetTransform(); at; at = at->Parent()) {
    if (Collapsed(*at->GetGameObject())) return true;
    if (const auto* group = at->GetGameObject()->GetComponent<engine::CanvasGroup>(); group && group->Alpha() <= 0.0f) {
      return true;
    }
  }
  return false;
}

/// Whether the object is drawn at no size (a title waiting to grow in).
bool Collapsed(const engine::GameObject& object) {
  // Only width and height count, since a canvas is drawn flat. This is the object's own scale; a
  // collapsed parent is found by the functions that walk the tree.
  const engine::Vector3 scale = object.GetTransform()->LocalScale();
  return scale.x == 0.0f || scale.y == 0.0f;
}

// Visits parents before children and siblings in order, which gives the tree order of the results.
// A hidden object ends the walk for its whole subtree. Nothing above the starting object is tested
// for transparency or size, so callers check Transparent first.
template <class Visit>
void VisitShown(const engine::GameObject& object, const Visit& visit) {
  if (!object.ActiveInHierarchy() || Collapsed(object)) return;
  if (const auto* group = object.GetComponent<engine::CanvasGroup>(); group && group->Alpha() <= 0.0f) return;
  visit(object);
  const engine::Transform* transform = object.GetTransform();
  for (int i = 0; i < transform->ChildCount(); ++i) VisitShown(*transform->GetChild(i)->GetGameObject(), visit);
}

engine::GameObject* PanelObject(const engine::ObjectRef<GameUI::UiPanelBase>& panel) {
  return panel ? panel->GetGameObject() : nullptr;
}

bool Shown(const engine::GameObject* object) { return object && object->ActiveInHierarchy() && !Transparent(*object); }

GameUI::MainMenuUi* Menu() {
  GameUI::UiManagerNew* screens = GameUI::UiManagerNew::Instance();
  // Null also when the panel in that slot is not a MainMenuUi, so callers have one test for both
  // cases.
  return screens ? dynamic_cast<GameUI::MainMenuUi*>(screens->mainMenuPanel.Get()) : nullptr;
}

}  // namespace

std::string_view GameScreenName(GameScreen screen) {
  switch (screen) {
    case GameScreen::Loading:
      return "loading panel";
    case GameScreen::PrivacyPolicy:
      return "privacy policy";
    case GameScreen::MainMenu:
      return "main menu";
    case GameScreen::Store:
      return "store";
    case GameScreen::WorldRecords:
      return "world records";
    case GameScreen::Matchmaking:
      return "matchmaking";
    case GameScreen::Race:
      return "race";
    case GameScreen::Finish:
      return "finish panel";
    case GameScreen::BonusLoading:
      return "bonus level loading";
    case GameScreen::BonusResult:
      return "bonus level result";
    case GameScreen::None:
      return "no screen";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

engine::GameObject* ScreenObject(GameScreen screen) {
  if (!engine::Engine::HasCurrent()) return nullptr;
  // The loading panel and the privacy window are found by type, ahead of the manager test below,
  // so they are found even when there is no screens' manager.
  if (screen == GameScreen::Loading) {
    GameUI::LoadingPanel* loading = engine::Engine::Current().FindObjectOfType<GameUI::LoadingPanel>();
    return loading ? loading->GetGameObject() : nullptr;
  }
  if (screen == GameScreen::PrivacyPolicy) {
    auto* window = engine::Engine::Current().FindObjectOfType<Corvane::Windows::PrivacyPolicyWindow>();
    return window ? window->GetGameObject() : nullptr;
  }
  GameUI::UiManagerNew* screens = GameUI::UiManagerNew::Instance();
  if (!screens) return nullptr;
  switch (screen) {
    case GameScreen::MainMenu:
      return PanelObject(screens->mainMenuPanel);
    case GameScreen::Store: {
      GameUI::MainMenuUi* menu = Menu();
      return menu && menu->storePanel ? menu->storePanel.Get() : nullptr;
    }
    case GameScreen::WorldRecords:
      return screens->worldRecordPanel ? screens->worldRecordPanel->GetGameObject() : nullptr;
    case GameScreen::Matchmaking:
      return screens->searchUi ? screens->searchUi->GetGameObject() : nullptr;
    case GameScreen::Race:
      return screens->gamePlayPanel ? screens->gamePlayPanel->GetGameObject() : nullptr;
    case GameScreen::Finish:
      return screens->finishPanel ? screens->finishPanel->GetGameObject() : nullptr;
    case GameScreen::BonusLoading:
      return screens->bonusLoadingScreen ? screens->bonusLoadingScreen->GetGameObject() : nullptr;
    case GameScreen::BonusResult:
      // This reference holds the object itself, not a component on it, so there is no
      // GetGameObject step.
      return screens->bonusFinishUi.Get();
    // The first two were answered before the switch; naming them keeps every screen listed in it.
    case GameScreen::Loading:
    case GameScreen::PrivacyPolicy:
    case GameScreen::None:
      break;
  }
  return nullptr;
}

GameScreen ShownScreen() {
  // These screens can stand over another panel that is still active, so they are asked first. With
  // the store open over the main menu both roots may be shown, and Store is the answer.
  for (GameScreen screen : {GameScreen::PrivacyPolicy, GameScreen::Loading, GameScreen::BonusLoading,
                            GameScreen::BonusResult, GameScreen::Store}) {
    if (Shown(ScreenObject(screen))) return screen;
  }
  // The order settles which panel wins when several are active at once: Race comes last, so it is
  // reported only when none of the others shows.
  for (GameScreen screen : {GameScreen::Finish, GameScreen::WorldRecords, GameScreen::Matchmaking, GameScreen::MainMenu,
                            GameScreen::Race}) {
    if (Shown(ScreenObject(screen))) return screen;
  }
  return GameScreen::None;
}

std::vector<std::string> VisibleTexts(const engine::GameObject& root) {
  std::vector<std::string> texts;
  // VisitShown starts at `root` and cannot see a transparent group or a collapsed object above it.
  if (Transparent(root)) return texts;
  VisitShown(root, [&texts](const engine::GameObject& object) {
    for (const engine::Text* text : object.GetComponents<engine::Text>()) {
      if (!text->Enabled()) continue;
      std::string shown = text->ParsedText();
      if (!shown.empty()) texts.push_back(std::move(shown));
    }
  });
  return texts;
}

std::vector<engine::Button*> PressableButtons(const engine::GameObject& root) {
  std::vector<engine::Button*> buttons;
  if (Transparent(root)) return buttons;
  VisitShown(root, [&buttons](const engine::GameObject& object) {
    for (engine::Button* button : object.GetComponents<engine::Button>()) {
      if (button->IsInteractable()) buttons.push_back(button);
    }
  });
  return buttons;
}

std::string ButtonLabel(const engine::Button& button) {
  // The button's own object is the start of the walk, so a text on it comes before those of its
  // children. An icon button without text is named after its object.
  std::vector<std::string> texts = VisibleTexts(*button.GetGameObject());
  return texts.empty() ? button.GetGameObject()->Name() : texts.front();
}

}  // namespace leaprun_app
