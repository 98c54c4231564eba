#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "../ShippedWindowsFixture.h"
#include "FakeAccountModules.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateLoader.h"

namespace ui_tests {
/// Hands out the test's fake modules for the links that name them, and the real modules for the others.
class AccountModuleFactory final : public WindowsModuleFactory {
 public:
  using WindowsModuleFactory::CreateModule;
  std::shared_ptr<Corvane::Core::IModule> CreateModule(const Corvane::Core::ModuleLink& link) override {
    const auto it = fakes.find(link.implementationType);
    return it != fakes.end() ? it->second : WindowsModuleFactory::CreateModule(link);
  }
  std::map<std::string, std::shared_ptr<Corvane::Core::IModule>> fakes;
};

/// The shipped windows with an application that also has the fake account, Facebook-linking and Facebook sign-in
/// modules (each left out on request), and the test parts of tests/ui/assets/Parts.
class AccountFixture : public ShippedWindowsFixture {
 protected:
  void SetUp() override {}

  /// Boots the application; the modules switched off are left out of it.
  void BootWith(bool withCloud = true, bool withLinking = true, bool withSignIn = true) {
    UseAssets(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "assets");
    Corvane::Core::ModuleLink windows = Link("WindowsManager", "IWindowsManager");
    windows.behaviourLink.Path = "Modules/WindowsManager";
    accountFactory.links = {
        Link("CoroutineManager", "ICoroutineManager"),       Link("CoroutineTimer", "ITimer"),
        Link("JsonSerializator", "ISerializator"),           Link("ServerTimeManager", "IServerTime"),
        Link("LocalizationManager", "ILocalizationManager"), Link("NetworkManager", "INetworkManager"),
        Link("ResourcesManager", "IResourcesManager"),       windows};
    if (withCloud) Fake("FakeCloudAuthentication", "ICloudAuthentication", cloud);
    if (withLinking) Fake("FakeFacebookCloudAuthentication", "IFacebookCloudAuthentication", linking);
    if (withSignIn) Fake("FakeFacebookProfile", "IFacebookProfile", signIn);
    WindowsTestApp::Create(nullptr, &logger, &accountFactory, false);
    Step();
    manager = dynamic_cast<Corvane::Windows::WindowsManager*>(Corvane::Core::App<>::Core()->WindowsManager());
  }

  /// A copy of the test part `name` (tests/ui/assets/Parts) on a fresh canvas.
  engine::GameObject* MakePart(const std::string& name) {
    const std::filesystem::path file =
        std::filesystem::path(LEAPRUN_SOURCE_DIR) / "tests/ui/assets/Parts" / (name + ".json");
    parts.push_back(engine::TemplateLoader::Load({file, "Parts/" + name, name}));
    return engine::Instantiate(*parts.back(), MakeCanvas("Canvas" + name)->GetTransform());
  }
  /// The path of `object` (and of a node `inside` it) for `Tap`.
  static std::string PathOf(engine::GameObject* object, const std::string& inside = "") {
    std::string path;
    for (engine::Transform* t = object->GetTransform(); t != nullptr; t = t->Parent())
      path = path.empty() ? t->GetGameObject()->Name() : t->GetGameObject()->Name() + "/" + path;
    return inside.empty() ? path : path + "/" + inside;
  }
  /// The text of a node below `root`.
  static std::string TextAt(engine::GameObject* root, const std::string& path) {
    return root->GetTransform()->Find(path)->GetGameObject()->GetComponent<engine::Text>()->ParsedText();
  }
  /// Whether the node itself is switched on (its parents aside).
  static bool OnAt(engine::GameObject* root, const std::string& path) {
    return root->GetTransform()->Find(path)->GetGameObject()->ActiveSelf();
  }
  static bool ActiveAt(engine::GameObject* root, const std::string& path) {
    return root->GetTransform()->Find(path)->GetGameObject()->ActiveInHierarchy();
  }

  std::shared_ptr<FakeCloudAuthentication> cloud = std::make_shared<FakeCloudAuthentication>();
  std::shared_ptr<FakeFacebookCloudAuthentication> linking = std::make_shared<FakeFacebookCloudAuthentication>();
  std::shared_ptr<FakeFacebookProfile> signIn = std::make_shared<FakeFacebookProfile>();
  AccountModuleFactory accountFactory;
  std::vector<std::shared_ptr<engine::Template>> parts;

 private:
  template <class M>
  void Fake(const std::string& implementation, const std::string& interfaceName, const std::shared_ptr<M>& module) {
    accountFactory.fakes[implementation] = module;
    accountFactory.links.push_back(Link(implementation, interfaceName));
  }
};
}  // namespace ui_tests
