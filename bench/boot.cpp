// Boot to ModulesInitialized: `AppBoot<>::BootUp` from a boot configuration and its manifest (read from files once,
// then cached, as after a restart) with the four core modules and 23 trivial modules that resolve at once. Each
// iteration boots a fresh application; unloading it and the frame that removes its objects are not timed. Report
// the median time per boot.
#include "core/CoreTypes.h"
#include "core/app/App.h"
#include "core/app/CoreModuleTypes.h"
#include "core/boot/AppBoot.h"
#include "core/manifest/BaseModuleManifest.h"
#include "core/modules/Module.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/diagnostics/Log.h"
#include "engine/json/JsonRecord.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

using namespace Corvane::Core;

namespace {
// Generates a boot configuration and a manifest as files, registers the types they name, then
// boots and unloads BenchApp in a loop. The type names in the JSON tie the two halves together:
// what WriteAssets writes must equal what the registry was given. This count drives both the
// registrations and the manifest entries, while BenchManifest spells out m0 to m22 by hand, so all
// of them change together. The registry must be current and the resource root set before the first
// BootUp.
constexpr int trivialModules = 23;

// Each N is a type of its own, which gives each trivial module a separate interface to be
// registered under. The virtual base keeps a single IModule in a class that reaches it virtually
// by several paths.
template <int N>
class ITrivialService : public virtual IModule {};

template <int N>
class TrivialModule : public Module, public ITrivialService<N> {};

class BenchApp : public App<BenchApp> {};

class BenchBoot : public AppBoot<BenchApp> {
  ENGINE_TYPE(BenchBoot)
};

// A link has to appear as a member, in ENGINE_RECORD and as a key in the JSON of WriteAssets,
// under the same name each time.
class BenchManifest : public ModuleManifest<BenchManifest> {
 public:
  ModuleLink timer, serializator, serverTime, localization;
  ModuleLink m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22;

  ENGINE_RECORD(BenchManifest, timer, serializator, serverTime, localization, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9,
                m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22)
};

// The two folds run one after the other, so all the interfaces are registered before the first
// module that names one.
template <int... N>
void RegisterTrivialModules(engine::TypeRegistry& registry, std::integer_sequence<int, N...>) {
  (registry.Register<ITrivialService<N>>("ITrivialService" + std::to_string(N)).template Implements<IModule>(), ...);
  (CoreModuleTypes::RegisterModule<TrivialModule<N>, Module, ITrivialService<N>>(
       registry, ("TrivialModule" + std::to_string(N)).c_str()),
   ...);
}

// Joins the names in without escaping, so they must be plain identifiers with no quotes or
// backslashes.
std::string LinkJson(const std::string& implementation, const std::string& interfaceName) {
  return R"({"implementationType": ")" + implementation + R"(", "interfaceType": ")" + interfaceName + R"("})";
}

void WriteAssets(const std::filesystem::path& root) {
  // Comes first because an ofstream does not create missing folders.
  std::filesystem::create_directories(root / "Configs");
  std::ofstream(root / "Configs/BootConfig.json")
      << R"({"$type": "BootConfig", "modulesManifest": {"Path": "Configs/BenchManifest"}})";
  std::string manifest = R"({"$type": "BenchManifest", "timer": )" + LinkJson("CoroutineTimer", "ITimer") +
                         R"(, "serializator": )" + LinkJson("JsonSerializator", "ISerializator") +
                         R"(, "serverTime": )" + LinkJson("ServerTimeManager", "IServerTime") +
                         R"(, "localization": )" + LinkJson("LocalizationManager", "ILocalizationManager");
  // The text so far is an open object that already has members, so each entry starts with a comma;
  // the closing brace is added when the file is written. For n = 3 the key is "m3", linking
  // TrivialModule3 to ITrivialService3.
  for (int n = 0; n < trivialModules; ++n)
    manifest += ", \"m" + std::to_string(n) +
                "\": " + LinkJson("TrivialModule" + std::to_string(n), "ITrivialService" + std::to_string(n));
  std::ofstream(root / "Configs/BenchManifest.json") << manifest << "}";
}

void BootToModulesInitialized(benchmark::State& state) {
  engine::Log::SetStderrMuted(true);
  engine::Engine engine;
  engine::TypeRegistry registry;
  engine::EngineTypes::Register(registry);
  CoreTypes::Register(registry);
  // Registers the core modules only if the call above has not already done so, which avoids
  // registering them twice.
  if (registry.Find("CoroutineTimer") == nullptr) CoreModuleTypes::Register(registry);
  RegisterTrivialModules(registry, std::make_integer_sequence<int, trivialModules>());
  registry.Register<BenchManifest>().Base<BaseModuleManifest>();
  registry.Register<BenchBoot>();
  engine::TypeRegistry::SetCurrent(&registry);
  // The process id keeps two runs at the same time from sharing, and deleting, one folder.
  const auto root = std::filesystem::temp_directory_path() / ("leaprun-boot-bench-" + std::to_string(getpid()));
  WriteAssets(root);
  engine::Resources::SetRoot(root);

  std::size_t modules = 0;
  for (auto _ : state) {
    Ref<IPromise<>> booted = AppBoot<>::BootUp<BenchBoot>();
    // No frame is stepped after BootUp, so the boot has to finish within the call itself. On
    // failure the loop is left with break rather than return, so that the clean-up at the end
    // still runs.
    if (App<>::State() != AppState::ModulesInitialized || booted->CurrentState() != PromiseState::Resolved) {
      state.SkipWithError("the boot did not reach ModulesInitialized");
      break;
    }
    state.PauseTiming();
    // Read before Unload, while the application is still there to ask. The manifest holds 4 + 23 =
    // 27 links to compare it with.
    modules = BenchApp::Main()->Modules().size();
    BenchApp::Unload();
    engine::Object::Destroy(engine::GameObject::Find("BenchBoot"));
    engine.Step();
    state.ResumeTiming();
  }
  state.counters["modules"] = static_cast<double>(modules);

  engine::Resources::ResetForTests();
  // The registry is a local, so the pointer to it is cleared before the function returns.
  engine::TypeRegistry::SetCurrent(nullptr);
  std::filesystem::remove_all(root);
}
BENCHMARK(BootToModulesInitialized)->Unit(benchmark::kMicrosecond);
}  // namespace
