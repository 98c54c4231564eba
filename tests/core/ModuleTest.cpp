/*
 * Checks the life of a module from SetUp through Init to Unload, for plain modules, component
 * modules, composites and modules with saved state, and also the equality and JSON form of links.
 * FakeApp stands in for the application: modules receive it in SetUp, and it records the
 * interfaces they ask about. Most initialisation tests keep hold of the promise a module returns
 * and settle it by hand, which lets them look at the state before and after each step. Dependency
 * tests rely on the registrations made in the ModuleTest constructor.
 */
#include "core/app/IApp.h"
#include "core/interfaces/ISerializator.h"
#include "core/modules/BehaviourModule.h"
#include "core/modules/CompositeModule.h"
#include "core/modules/DummyModule.h"
#include "core/modules/Module.h"
#include "core/modules/ModuleLink.h"
#include "core/modules/ModuleRegistration.h"
#include "core/modules/StatefullBehaviourModule.h"

#include "AssetsCoreFixture.h"
#include "CoreFixture.h"
#include "engine/core/GameObject.h"
#include "engine/json/JsonRecord.h"
#include "engine/json/JsonUtility.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

using namespace Corvane::Core;
using engine::LogLevel;

namespace {
// The two interfaces are empty because they serve here purely as type keys in dependency lists.
class IFirstService : public virtual IModule {};
class ISecondService : public virtual IModule {};

/// Answers the calls the module bases make; records the interfaces links were asked for.
class FakeApp final : public IApp {
 public:
  // Gives out a new pending promise, so code that waits for the application to be ready would not
  // go on.
  Ref<IPromise<>> Ready() override { return Promise<>::Create(); }
  IBoot* Boot() override { return nullptr; }
  ISerializator* Serializator() override { return serializator; }
  IResourcesManager* ResourcesManager() override { return nullptr; }
  ILocalizationManager* Local() override { return nullptr; }
  IServerTime* ServerTime() override { return nullptr; }
  INetworkManager* Net() override { return nullptr; }
  ICoroutineManager* Coroutine() override { return nullptr; }
  ITimer* Timer() override { return nullptr; }
  IWindowsManager* WindowsManager() override { return nullptr; }
  Ref<IPromise<IModule*>> CreateModule(const ModuleLink&) override { return Promise<IModule*>::Create(); }
  IModule* FindModule(const ModuleLink&) override { return nullptr; }
  IModule* FindModule(bool (*)(IModule*)) override { return nullptr; }
  // Answers with an empty link after noting the request, so tests can check both which interfaces
  // were asked for and in what order.
  ModuleLink GetModuleLink(std::type_index type) override {
    asked.push_back(type);
    return ModuleLink();
  }

  std::vector<std::type_index> asked;
  // Not owned. It stays null unless a test points it to a store, which then has to live as long as
  // modules use it.
  ISerializator* serializator = nullptr;

 protected:
  void OnModuleNotReady(const std::string&) override {}
};

// The aliases and the constant are read when the class is registered with WithModuleAttributes.
// Declaring them alone doesn't put them in the registry.
class BaseService : public Module, public IFirstService {
 public:
  using DependsOnModules = ModuleList<ISecondService, IFirstService>;
  using UsesModule = ModuleList<ISecondService>;
  static constexpr bool defaultModule = true;
};

// Declares nothing of its own: it has its base's dependencies.
class DerivedService : public BaseService {};

// Hides the base's DependsOnModules with its own. UsesModule and defaultModule are still found in
// BaseService by ordinary name lookup.
class OwnDependencies : public BaseService {
 public:
  using DependsOnModules = ModuleList<ISecondService>;
};

/// A plain module whose initialisation the test settles.
class ProbeModule : public Module {
 public:
  // Exists from construction on, so a test can settle it at a moment of its choosing, before or
  // after Init.
  Ref<Promise<>> pending = Promise<>::Create();
  int onInitCalls = 0;
  int onSetUpCalls = 0;
  // The answer of the EnableDebugLog override, which counts when the module has no configuration.
  bool debugLog = false;

  using Module::Log;

 protected:
  Ref<Promise<>> GetInitPromise() override { return pending; }
  void OnInit() override { ++onInitCalls; }
  void OnSetUp(IApp*) override { ++onSetUpCalls; }
  bool EnableDebugLog() const override { return debugLog; }
};

class ModuleTest : public core_tests::AssetsCoreFixture {
 protected:
  ModuleTest() {
    Promise<>::ResetForTests();
    WithModuleAttributes(registry.Register<BaseService>("BaseService").Base<Module>());
    // Deliberately registered without WithModuleAttributes, so that a query for this class has to
    // climb to BaseService.
    registry.Register<DerivedService>("DerivedService").Base<BaseService>();
    WithModuleAttributes(registry.Register<OwnDependencies>("OwnDependencies").Base<BaseService>());
  }
  // As a fixture member it outlives the modules that are local variables of a test body and keep a
  // pointer to it.
  FakeApp app;
};
}  // namespace

TEST_F(ModuleTest, InitTakesTheInitPromiseOnceAndOnInitFollowsItsResolution) {
  ProbeModule module;
  module.SetUp(&app);
  EXPECT_EQ(module.onSetUpCalls, 1);
  auto first = module.Init();
  auto second = module.Init();
  // A repeated Init returns the promise of the first call instead of starting over, so callers can
  // share one outcome.
  EXPECT_EQ(first, second);
  EXPECT_FALSE(module.Initialized());
  EXPECT_EQ(module.onInitCalls, 0);
  module.pending->Resolve();
  EXPECT_TRUE(module.Initialized());
  EXPECT_EQ(module.onInitCalls, 1);
  // Calling Init after it has finished must not run OnInit a second time.
  module.Init();
  EXPECT_EQ(module.onInitCalls, 1);
}

// After a rejection the module stays uninitialised, and OnInit, which may count on a successful
// start, isn't run.
TEST_F(ModuleTest, RejectedInitSkipsOnInit) {
  ProbeModule module;
  module.Init();
  module.pending->Reject(MakeError("no network"));
  EXPECT_EQ(module.onInitCalls, 0);
  EXPECT_FALSE(module.Initialized());
}

TEST_F(ModuleTest, DefaultInitPromiseIsResolvedAtOnce) {
  class Quiet : public Module {};
  Quiet module;
  // Before Init there is no promise yet, which differs from having one that is pending.
  EXPECT_FALSE(module.InitPromise());
  EXPECT_EQ(module.Init()->CurrentState(), PromiseState::Resolved);
  EXPECT_TRUE(module.Initialized());
}

TEST_F(ModuleTest, DependenciesComeFromTheNearestDeclaringClass) {
  using Types = std::vector<std::type_index>;
  const Types both = {typeid(ISecondService), typeid(IFirstService)};
  EXPECT_EQ(Module::GetDependenciesForType(typeid(BaseService)), both);
  EXPECT_EQ(Module::GetDependenciesForType(typeid(DerivedService)), both) << "registered without its own record";
  // The nearest declaration replaces the base's list and isn't merged with it: BaseService lists
  // two interfaces, yet one remains here.
  EXPECT_EQ(Module::GetDependenciesForType(typeid(OwnDependencies)), Types{typeid(ISecondService)});
  // This list does come from BaseService, as OwnDependencies declares no UsesModule.
  EXPECT_EQ(Module::GetOtherUsedModules(typeid(OwnDependencies)), Types{typeid(ISecondService)});
  EXPECT_TRUE(Module::GetDependenciesForType(typeid(ProbeModule)).empty()) << "not registered";

  EXPECT_TRUE(ModuleAttributes::Of<DerivedService>().defaultModule);
  EXPECT_FALSE(ModuleAttributes::Of<ProbeModule>().defaultModule);

  DerivedService module;
  module.SetUp(&app);
  // FakeApp answers with empty links and the count is still two, so empty answers are kept in the
  // list.
  EXPECT_EQ(module.GetDependencies().size(), 2u);
  EXPECT_EQ(app.asked, both) << "the application is asked for each declared interface, in order";
}

// The configuration wins in both directions: false silences a module whose override says true, and
// true lets a module log whose override says false. Without a configuration the override decides,
// as the last two modules show.
TEST_F(ModuleTest, ConfigurationDecidesLoggingOverTheOverride) {
  Write("Configs/Quiet.json", R"({"$type": "ModuleConfig", "enableDebugLog": false})");
  Write("Configs/Loud.json", R"({"$type": "ModuleConfig", "enableDebugLog": true})");

  ProbeModule quiet;
  quiet.debugLog = true;
  quiet.SetConfig(ModuleConfigLink("Configs/Quiet.json"));
  quiet.Log("quiet line");

  ProbeModule loud;
  loud.SetConfig(ModuleConfigLink("Configs/Loud.json"));
  loud.Log("loud line");

  ProbeModule unconfigured;
  unconfigured.debugLog = true;
  unconfigured.Log("override line");
  ProbeModule silent;
  silent.Log("silent line");

  EXPECT_FALSE(Logs().Contains("quiet line"));
  EXPECT_TRUE(Logs().Contains(LogLevel::Info, "loud line"));
  EXPECT_TRUE(Logs().Contains(LogLevel::Info, "override line"));
  EXPECT_FALSE(Logs().Contains("silent line"));
}

namespace {
// Derives from ModuleConfig, so asking for it when a plain ModuleConfig was loaded is a plausible
// but wrong request.
class OtherConfig : public ModuleConfig {
 public:
  int retries = 0;
  ENGINE_RECORD_DERIVED(OtherConfig, ModuleConfig, retries)
};
}  // namespace

TEST_F(ModuleTest, ModuleConfigOfAnotherClassIsEmpty) {
  registry.Register<OtherConfig>().Base<ModuleConfig>();
  Write("Configs/Base.json", R"({"$type": "ModuleConfig"})");
  ProbeModule module;
  EXPECT_EQ(module.GetModuleConfig<ModuleConfig>(), nullptr) << "no link";
  // The file's "$type" names the base class. The loaded object therefore satisfies a request for
  // ModuleConfig, but not one for the derived OtherConfig, which gives null instead of a wrongly
  // typed object.
  module.SetConfig(ModuleConfigLink("Configs/Base.json"));
  EXPECT_NE(module.GetModuleConfig<ModuleConfig>(), nullptr);
  EXPECT_EQ(module.GetModuleConfig<OtherConfig>(), nullptr);
}

// The warning is expected to carry the bare class name, although the class is local to this
// function. Init runs without a preceding SetUp.
TEST_F(ModuleTest, DummyModuleWarnsOnInit) {
  class IMissingService : public virtual IModule {};
  class MissingService : public DummyModule, public IMissingService {};
  MissingService module;
  EXPECT_EQ(module.Init()->CurrentState(), PromiseState::Resolved);
  EXPECT_TRUE(Logs().Contains(LogLevel::Warning, "Module MissingService not implemented!"));
  EXPECT_TRUE(module.GetDependencies().empty());
  EXPECT_EQ(module.InitModule()->CurrentState(), PromiseState::Resolved);
}

namespace {
/// A component module whose initialisation outcome the test chooses.
class ChildModule : public BehaviourModule {
  // Unlike ProbeModule, this class makes its promise on request. An empty pending therefore means
  // that initialisation hasn't reached the module yet.
  ENGINE_TYPE(ChildModule)

 public:
  Ref<Promise<>> pending;
  // Stays null until SetUp arrives, which shows whether a composite passed the call on to this
  // child.
  IApp* setUpWith = nullptr;

 protected:
  void OnSetUp(IApp* app) override { setUpWith = app; }
  Ref<Promise<>> GetInitPromise() override {
    pending = Promise<>::Create();
    return pending;
  }
};

class RecordingComposite : public CompositeModule {
  ENGINE_TYPE(RecordingComposite)

 public:
  std::vector<std::string> initialized;

 protected:
  void OnSubModuleInitialized(IModule* subModule) override {
    // A cast across the hierarchy, from the module interface to the engine component, which needs
    // dynamic_cast. It assumes that the child is a component, as a null result isn't handled.
    initialized.push_back(dynamic_cast<engine::Component*>(subModule)->GetGameObject()->Name());
  }
};

using CompositeTest = ModuleTest;
}  // namespace

// A, B and C are started in hierarchy order. Resolving A starts B, rejecting B still starts C, and
// resolving C settles the whole. The composite thus resolves despite B's failure, and the hook
// reports A and C.
TEST_F(CompositeTest, ChildrenInitialiseInTurnAndAFailingOneIsSkipped) {
  engine::GameObject* root = engine::GameObject::Create("Root");
  auto* composite = root->AddComponent<RecordingComposite>();
  auto* a = engine::GameObject::Create("A", root->GetTransform())->AddComponent<ChildModule>();
  auto* b = engine::GameObject::Create("B", root->GetTransform())->AddComponent<ChildModule>();
  auto* c = engine::GameObject::Create("C", root->GetTransform())->AddComponent<ChildModule>();
  engine::GameObject* off = engine::GameObject::Create("Off", root->GetTransform());
  auto* inactive = off->AddComponent<ChildModule>();
  // Switched off before SetUp, so the object is already inactive when the composite reaches its
  // children.
  off->SetActive(false);

  composite->SetUp(&app);
  EXPECT_EQ(a->setUpWith, &app);
  EXPECT_EQ(c->setUpWith, &app);
  EXPECT_EQ(inactive->setUpWith, nullptr) << "inactive descendants are not children";
  EXPECT_EQ(composite->GetSubmodules<ChildModule>().size(), 3u);
  // With several matches, the first in hierarchy order is returned.
  EXPECT_EQ(composite->GetSubmodule<ChildModule>(), a);

  auto done = composite->Init();
  ASSERT_TRUE(a->pending);
  EXPECT_FALSE(b->pending) << "strictly one after another";
  a->pending->Resolve();
  ASSERT_TRUE(b->pending);
  // The rejection moves the sequence on without rejecting the composite's own promise, which stays
  // pending because C is still open.
  b->pending->Reject(MakeError("b failed"));
  ASSERT_TRUE(c->pending);
  EXPECT_EQ(done->CurrentState(), PromiseState::Pending);
  c->pending->Resolve();
  EXPECT_EQ(done->CurrentState(), PromiseState::Resolved);
  EXPECT_EQ(composite->initialized, (std::vector<std::string>{"A", "C"}));
}

// The composite shares its object with a module added before it. That sibling counts as a child
// and comes ahead of those on objects below, while the composite itself is left out; counting
// itself would make it wait for its own initialisation.
TEST_F(CompositeTest, AnotherModuleComponentFirstOnTheObjectIsAChildAndTheCompositeNeverItsOwn) {
  engine::GameObject* root = engine::GameObject::Create("Root");
  auto* sibling = root->AddComponent<ChildModule>();
  auto* composite = root->AddComponent<RecordingComposite>();
  auto* below = engine::GameObject::Create("Below", root->GetTransform())->AddComponent<ChildModule>();

  composite->SetUp(&app);
  EXPECT_EQ(composite->GetSubmodules<ChildModule>(), (std::vector<ChildModule*>{sibling, below}));
  EXPECT_EQ(composite->GetSubmodule<RecordingComposite>(), nullptr);
  EXPECT_EQ(sibling->setUpWith, &app);
}

TEST_F(CompositeTest, UnloadDestroysTheModulesObject) {
  engine::GameObject* object = engine::GameObject::Create("Module");
  auto* module = object->AddComponent<ChildModule>();
  // The handle can be tested after the object is gone, where the raw pointer could no longer be
  // used.
  engine::ObjectRef<engine::GameObject> handle(object);
  module->Unload();
  // The object is checked after a frame step, so destruction may be put off until then.
  Step();
  EXPECT_FALSE(handle);
}

namespace {
// These initial values differ from ProgressModule's default state, so reading level 3 shows that
// GetDefaultState was used and not a plain constructed record.
struct Progress {
  int level = 1;
  std::string name = "new";
  ENGINE_RECORD(Progress, level, name)
};

/// Keeps records as JSON texts in memory.
class MemorySerializator final : public ISerializator {
 public:
  // Gives null when nothing is stored under the record's name. The name is the whole key, so two
  // modules with the same state type share one entry.
  std::shared_ptr<void> Deserialize(const RecordType& type) override {
    auto found = texts.find(type.Name());
    return found == texts.end() ? nullptr : type.FromJson(found->second);
  }
  // Leaves the object as it is when nothing is stored.
  void DeserializeInto(void* object, const RecordType& type) override {
    auto found = texts.find(type.Name());
    if (found != texts.end()) type.OverwriteFromJson(found->second, object);
  }
  void Serialize(const void* data, const RecordType& type, bool) override {
    texts[type.Name()] = type.ToJson(data);
    ++writes;
  }
  bool Exists(const RecordType& type) override { return texts.contains(type.Name()); }
  void Delete(const RecordType& type) override { texts.erase(type.Name()); }
  Ref<IPromise<>> Init() override { return Promise<>::Resolved(); }
  void Unload() override {}
  std::vector<ModuleLink> GetDependencies() override { return {}; }
  void SetUp(IApp*) override {}

  std::map<std::string, std::string> texts;
  // Counts calls to Serialize, so a test notices a save that leaves the text unchanged.
  int writes = 0;
};

class ProgressModule : public StatefullBehaviourModule<Progress> {
  ENGINE_TYPE(ProgressModule)

 protected:
  Progress GetDefaultState() override { return Progress{3, "default"}; }
};
}  // namespace

// The first State call finds an empty store, takes the default and saves it at once, which is the
// first write. SaveState makes the second. The reader finds the stored text and adds none, so the
// count ends at two.
TEST_F(ModuleTest, StateIsMadeOnceSavedOnceAndKept) {
  MemorySerializator store;
  app.serializator = &store;
  auto* module = engine::GameObject::Create("Progress")->AddComponent<ProgressModule>();
  module->SetUp(&app);
  Progress& state = module->State();
  EXPECT_EQ(state.level, 3);
  EXPECT_EQ(store.writes, 1);
  EXPECT_EQ(store.texts["Progress"], R"({"level":3,"name":"default"})");
  // Changes the state in place through the reference. Nothing is written until SaveState, and a
  // further State call gives the same object without reading the store again.
  state.level = 4;
  EXPECT_EQ(&module->State(), &state);
  EXPECT_EQ(store.writes, 1);
  module->SaveState();
  EXPECT_EQ(store.texts["Progress"], R"({"level":4,"name":"default"})");

  auto* reader = engine::GameObject::Create("Reader")->AddComponent<ProgressModule>();
  reader->SetUp(&app);
  EXPECT_EQ(reader->State().level, 4) << "a stored state is read, not replaced";
  EXPECT_EQ(store.writes, 2);
}

// The hash has to agree with equality, so two links that differ in their configuration alone must
// hash alike too. A different template does make links unequal.
TEST(ModuleLinkTest, EqualityIgnoresTheConfigurationAndMissingEqualsEmpty) {
  const ModuleLink a = ModuleLink::Create<IFirstService>(typeid(BaseService), BehaviourModuleLink("Modules/A.json"),
                                                         ModuleConfigLink("Configs/A.json"));
  const ModuleLink sameButConfig = ModuleLink::Create<IFirstService>(
      typeid(BaseService), BehaviourModuleLink("Modules/A.json"), ModuleConfigLink("Configs/B.json"));
  const ModuleLink otherTemplate = ModuleLink::Create<IFirstService>(
      typeid(BaseService), BehaviourModuleLink("Modules/B.json"), ModuleConfigLink("Configs/A.json"));
  const ModuleLink interfaceOnly = ModuleLink::Create<IFirstService>();

  EXPECT_TRUE(a == sameButConfig);
  EXPECT_EQ(a.GetHashCode(), sameButConfig.GetHashCode());
  EXPECT_FALSE(a == otherTemplate);
  EXPECT_FALSE(a == interfaceOnly);
  EXPECT_TRUE(interfaceOnly == ModuleLink::Create(typeid(IFirstService)));

  const ModuleLink empty;
  EXPECT_TRUE(ModuleLink::AreEqual(&empty, nullptr));
  EXPECT_TRUE(ModuleLink::AreEqual(nullptr, nullptr));
  EXPECT_FALSE(ModuleLink::AreEqual(&interfaceOnly, nullptr));
  // Pins the hash of an empty link to a fixed number, so a change in how hashes are computed shows
  // up here.
  EXPECT_EQ(empty.GetHashCode(), 1102684339);
}

// An unset path is written as the string "null", not as a JSON null or an empty string, while
// unset type names are written as empty strings.
TEST(ModuleLinkTest, SerialisedFieldsInOrder) {
  ModuleLink link;
  link.interfaceType = "Corvane::Core::ITimer";
  link.configLink.Path = "Configs/Timer.json";
  EXPECT_EQ(engine::JsonUtility::ToJson(link),
            R"({"implementationType":"","interfaceType":"Corvane::Core::ITimer","behaviourLink":{"Path":"null"},)"
            R"("configLink":{"Path":"Configs/Timer.json"}})");
}
