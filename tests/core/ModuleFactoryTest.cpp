/*
 * Checks how module links, which name an implementation, an interface, a configuration and a
 * template as text, become live modules, and how manifests and the boot configuration supply them.
 * The fixture first registers the test classes and writes the assets, since links and "$type"
 * entries are resolved by name against that registry. The tests then hand links to
 * RuntimeModuleFactory, ModuleLinkResolver or a loaded manifest. They tell the outcome apart by
 * the class a cast finds, by the text a constructor left behind, or by the name of the object a
 * component sits on.
 */
#include "core/manifest/RuntimeModuleFactory.h"

#include "AppFixture.h"
#include "core/interfaces/ISerializator.h"
#include "core/interfaces/ITimer.h"
#include "core/localization/LocalizationConfig.h"
#include "core/manifest/BaseModuleManifest.h"
#include "core/manifest/BootConfig.h"
#include "core/manifest/ModuleLinkResolver.h"
#include "core/modules/Module.h"
#include "core/timer/CoroutineTimer.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/json/JsonRecord.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Corvane::Core;
using core_tests::MakeLink;
using engine::LogLevel;

namespace core_tests {
// Virtual inheritance lets a class that reaches IModule along several virtual paths hold a single
// IModule.
class IConfiguredService : public virtual IModule {};

/// A configurable plain module that tells which constructor made it.
class ConfiguredModule : public Module, public IConfiguredService {
 public:
  using Configurable = LocalizationConfig;

  // The two constructors leave different texts in madeWith, which is how a test sees whether the
  // link's configuration was passed in.
  ConfiguredModule() : madeWith("no arguments") {}
  // Keeps the link through SetConfig, so that GetModuleConfig can find the configuration
  // afterwards.
  explicit ConfiguredModule(const ModuleConfigLink& link) : madeWith("its configuration") { SetConfig(link); }

  std::string madeWith;
};

/// The same without `Configurable`.
class UnconfiguredModule : public Module, public IConfiguredService {
 public:
  UnconfiguredModule() = default;
  // Takes the same argument as ConfiguredModule's constructor, so the missing Configurable alias
  // is what tells the two classes apart. Throwing means this path can't yield an object by
  // mistake.
  explicit UnconfiguredModule(const ModuleConfigLink&) { throw std::logic_error("never used"); }
};

/// A manifest with a link that no longer resolves and two fields filtered to the same interface.
class FilteredManifest : public ModuleManifest<FilteredManifest> {
 public:
  // Two fields share one interface, so a lookup by ITimer has to choose between them. Returning
  // nullopt leaves serializator without a filter, even though its link names ISerializator in the
  // JSON.
  static std::optional<std::type_index> LinkInterfaceFilter(std::string_view field) {
    if (field == "first" || field == "second") return std::type_index(typeid(ITimer));
    return std::nullopt;
  }

  // Stands ahead of the fields that do resolve, so skipping it has to close the gap at the front
  // of the list.
  ModuleLink removed;
  ModuleLink first;
  ModuleLink second;
  ModuleLink serializator;
  // A field of another type, which collecting the links has to pass over.
  std::int32_t notALink = 0;

  // Lists the fields in declaration order, which is also the order the manifest test expects its
  // links in.
  ENGINE_RECORD(FilteredManifest, removed, first, second, serializator, notALink)
};
}  // namespace core_tests

namespace {
using core_tests::ConfiguredModule;

class ModuleFactoryTest : public core_tests::AppFixture {
 protected:
  ModuleFactoryTest() {
    registry.Register<core_tests::IConfiguredService>("IConfiguredService").Implements<IModule>();
    // Must stay ahead of UnconfiguredModule: a link that names IConfiguredService without an
    // implementation is expected to give the class registered first.
    CoreModuleTypes::RegisterModule<ConfiguredModule, Module, core_tests::IConfiguredService>(registry,
                                                                                              "ConfiguredModule");
    CoreModuleTypes::RegisterModule<core_tests::UnconfiguredModule, Module, core_tests::IConfiguredService>(
        registry, "UnconfiguredModule");
    // Has to be in place before Configs/Filtered.json is loaded, as the "$type" there names this
    // class.
    registry.Register<core_tests::FilteredManifest>().Base<BaseModuleManifest>();
    WriteAsset("Configs/Localization.json", R"({"$type": "LocalizationConfig", "allowEnglishOnly": true})");
    // The template's name differs from its component's class name, so the name of the resulting
    // object tells whether it was cloned from here or made by type.
    WriteAsset("Modules/TimerTemplate.json", R"({"$type": "Template", "name": "TimerTemplate",
                "components": [{"type": "CoroutineTimer"}]})");
  }

  // Works on its own copy of the link, so the caller's link keeps its configuration path.
  static ModuleLink WithConfig(ModuleLink link, const std::string& path) {
    link.configLink.Path = path;
    return link;
  }
};
}  // namespace

// The part from the first comma on has no influence and spaces around the name are dropped, so "
// CoroutineTimer , SomeAssembly" comes down to CoroutineTimer. Dots and double colons both work as
// namespace separators.
TEST_F(ModuleFactoryTest, TypeNamesResolveByRegisteredOrQualifiedNameWithAnyAssemblyPart) {
  const auto* timer = registry.Find("CoroutineTimer");
  for (const char* name : {"CoroutineTimer", "Corvane.Core.CoroutineTimer", "Corvane::Core::CoroutineTimer",
                           "Corvane.Core.CoroutineTimer, Corvane.Core, Version=0.0.0.0, Culture=neutral, "
                           "PublicKeyToken=null",
                           "  CoroutineTimer , SomeAssembly"})
    EXPECT_EQ(ModuleLinkResolver::ResolveType(name), timer) << name;
  // Covers a name that is empty once trimmed or cut at the comma, an unknown class with and
  // without its namespace, and a namespace alone. Each has to give null.
  for (const char* name : {"", "   ", ", Corvane.Core", "NoSuchModule", "Corvane.Core.NoSuchModule", "Corvane"})
    EXPECT_EQ(ModuleLinkResolver::ResolveType(name), nullptr) << name;
  EXPECT_EQ(ModuleLinkResolver::InterfaceType(ModuleLink::Create<ITimer>()), registry.Find("ITimer"))
      << "a link made from a type names it so that it resolves";
}

TEST_F(ModuleFactoryTest, TextFormNamesWhatResolvesAndLoads) {
  // The underscore is needed because template is a C++ keyword.
  ModuleLink template_ = MakeLink("CoroutineTimer", "ITimer");
  template_.behaviourLink.Path = "Modules/TimerTemplate";
  struct Case {
    ModuleLink link;
    const char* text;
  };
  // Parts that don't resolve or load are left out one by one. An unknown interface drops its label
  // but not the separator, hence the text that begins with a comma. A configuration shows by name
  // and not by path: Configs/Localization becomes Localization, while Configs/Missing adds
  // nothing.
  const std::vector<Case> cases = {
      {ModuleLink(), "empty"},
      {MakeLink("NoSuchModule", "INoSuchService"), "empty"},
      {MakeLink("CoroutineTimer", "ITimer"), "Interface: ITimer, Implementation: CoroutineTimer"},
      {MakeLink("CoroutineTimer", "INoSuchService"), ", Implementation: CoroutineTimer"},
      {WithConfig(MakeLink("ConfiguredModule", "IConfiguredService"), "Configs/Localization"),
       "Interface: IConfiguredService, Implementation: ConfiguredModule, Config: Localization"},
      {WithConfig(MakeLink("ConfiguredModule", "IConfiguredService"), "Configs/Missing"),
       "Interface: IConfiguredService, Implementation: ConfiguredModule"},
      {template_, "Interface: ITimer, Implementation: CoroutineTimer, Behaviour: TimerTemplate"},
  };
  for (const Case& c : cases) EXPECT_EQ(ModuleLinkResolver::ToString(c.link), c.text);
}

TEST_F(ModuleFactoryTest, AConfigurationGoesOnlyToAConfigurableClassAndOnlyWhenItLoads) {
  RuntimeModuleFactory factory;
  // The cast gives null both for a missing module and for one of another class, so one null check
  // covers both.
  auto made = [&factory](const ModuleLink& link) {
    return std::dynamic_pointer_cast<ConfiguredModule>(factory.CreateModule(link));
  };
  const auto loaded = made(WithConfig(MakeLink("ConfiguredModule", "IConfiguredService"), "Configs/Localization"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->madeWith, "its configuration");
  // Reads the configuration back through the module, which shows that the link was kept as well as
  // the right constructor chosen.
  ASSERT_NE(loaded->GetModuleConfig<LocalizationConfig>(), nullptr);
  EXPECT_TRUE(loaded->GetModuleConfig<LocalizationConfig>()->allowEnglishOnly);

  // A configuration that doesn't load is no reason to fail: the module is still made, through its
  // default constructor.
  const auto missing = made(WithConfig(MakeLink("ConfiguredModule", "IConfiguredService"), "Configs/Missing"));
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->madeWith, "no arguments");

  // Calls the factory directly, because the helper above casts to ConfiguredModule and would turn
  // this module into null.
  const auto unconfigured =
      factory.CreateModule(WithConfig(MakeLink("UnconfiguredModule", "IConfiguredService"), "Configs/Localization"));
  EXPECT_NE(dynamic_cast<core_tests::UnconfiguredModule*>(unconfigured.get()), nullptr)
      << "a class without Configurable is made without its link's configuration";

  // Without an implementation, the first registered class of the interface that constructs.
  const auto any = made(WithConfig(MakeLink("", "IConfiguredService"), "Configs/Localization"));
  ASSERT_NE(any, nullptr);
  EXPECT_EQ(any->madeWith, "its configuration");
}

// A component can't stand alone, so creating one by link also creates the object that carries it.
// These modules are made without a scene object being prepared first.
TEST_F(ModuleFactoryTest, ComponentModulesGetAPersistentObjectNamedAfterTheirClassOrTheirTemplate) {
  const auto byType = ModuleLinkResolver::CreateModule(MakeLink("CoroutineTimer", "ITimer"));
  auto* timer = dynamic_cast<CoroutineTimer*>(byType.get());
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->GetGameObject()->Name(), "CoroutineTimer");
  EXPECT_TRUE(timer->GetGameObject()->IsPersistent());

  ModuleLink link = MakeLink("CoroutineTimer", "ITimer");
  // Written with its extension here and without it in the text form test; both paths lead to the
  // same template.
  link.behaviourLink.Path = "Modules/TimerTemplate.json";
  const auto cloned = ModuleLinkResolver::CreateModule(link);
  auto* clonedTimer = dynamic_cast<CoroutineTimer*>(cloned.get());
  ASSERT_NE(clonedTimer, nullptr);
  // A second link for the same class gives a new component, not the one made above.
  EXPECT_NE(clonedTimer, timer);
  EXPECT_EQ(clonedTimer->GetGameObject()->Name(), "TimerTemplate");
  EXPECT_TRUE(clonedTimer->GetGameObject()->IsPersistent());

  ModuleLink missingTemplate = MakeLink("CoroutineTimer", "ITimer");
  missingTemplate.behaviourLink.Path = "Modules/NoTemplate";
  const auto fallback = ModuleLinkResolver::CreateModule(missingTemplate);
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(dynamic_cast<CoroutineTimer*>(fallback.get())->GetGameObject()->Name(), "CoroutineTimer")
      << "a template that does not load: made by type";
}

// The removed link is dropped although its interface, ITimer, still resolves, because its
// implementation doesn't.
TEST_F(ModuleFactoryTest, ManifestFieldsKeepTheirOrderAndSkipLinksThatNoLongerResolve) {
  WriteAsset("Configs/Filtered.json", R"({"$type": "FilteredManifest",
        "removed": {"implementationType": "RemovedModule", "interfaceType": "ITimer"},
        "first": {"implementationType": "CoroutineTimer", "interfaceType": "ITimer"},
        "second": {"implementationType": "Corvane.Core.CoroutineTimer", "interfaceType": "ITimer"},
        "serializator": {"implementationType": "JsonSerializator", "interfaceType": "ISerializator"}})");
  const auto manifest = engine::Resources::Load<core_tests::FilteredManifest>("Configs/Filtered");
  ASSERT_NE(manifest, nullptr);

  std::vector<std::string> names;
  // The implementation text comes back as it was written, so the qualified
  // Corvane.Core.CoroutineTimer isn't shortened to its registered name.
  for (const auto& link : manifest->GetModuleLinks()) names.push_back(link.implementationType);
  EXPECT_EQ(names, (std::vector<std::string>{"CoroutineTimer", "Corvane.Core.CoroutineTimer", "JsonSerializator"}));

  const auto found = manifest->FindModuleLink<ITimer>();
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->implementationType, "CoroutineTimer") << "the first field filtered to the interface";
  EXPECT_FALSE(manifest->FindModuleLink<ISerializator>().has_value()) << "that field carries no filter";
  // Creating by interface gives null as well, although the serializator field holds a link with
  // that very interface.
  EXPECT_EQ(manifest->CreateModule(std::type_index(typeid(ISerializator))), nullptr);

  // Neither name resolves here, so the logged error shows the link as "empty", the same text
  // ToString gives for it. The message is expected once, though two calls in this test return
  // null.
  EXPECT_EQ(manifest->CreateModule(MakeLink("RemovedModule", "INoSuchService")), nullptr);
  EXPECT_EQ(Logged(LogLevel::Error, "Cannot find any implementation of type <b>empty</b>!"), 1);
}

// The steps depend on their order: the failing calls must come before the file is written. As a
// loaded configuration is held for the life of the process, no earlier code in the same process
// may have loaded one.
TEST_F(ModuleFactoryTest, TheBootConfigIsLoadedOnceItExistsAndHeldAfterwards) {
  // The second attempt shows that a failed load isn't remembered as a result: it looks again and
  // throws the same message.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      BootConfig::Main();
      ADD_FAILURE() << "no boot configuration yet";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "BootConfig not found! Should be at Resources/Configs/BootConfig");
    }
  }
  WriteAsset("Configs/BootConfig.json", R"({"$type": "BootConfig", "buildNumber": 3})");
  const auto config = BootConfig::Main();
  EXPECT_EQ(config->buildNumber, 3);
  // The JSON sets buildNumber alone, so this field keeps the value it was constructed with.
  EXPECT_EQ(config->modulesManifest.Path, "ModuleManifest") << "the default manifest path";
  // Resets the resource side first, so that getting the same pointer below speaks for BootConfig's
  // own hold on it.
  engine::Resources::ResetForTests();
  EXPECT_EQ(BootConfig::Main(), config) << "held for the life of the process";
}
