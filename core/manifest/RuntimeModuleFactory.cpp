/*
 * Turns a ModuleLink or an interface type into a new module by searching the current type
 * registry. A link's implementation class takes precedence, and its interface is consulted when no
 * such class resolves. Interface searches try a component class before the plain ones. Both routes
 * end in CreateByType, which attaches a component to a new scene object or runs a registered
 * constructor, and answers null on failure. The factory remembers nothing between calls, so asking
 * twice does not return the earlier module.
 */
#include "core/manifest/RuntimeModuleFactory.h"

#include "core/app/TypeName.h"
#include "core/manifest/ModuleConstructors.h"
#include "core/manifest/ModuleLinkResolver.h"
#include "core/modules/BehaviourModule.h"
#include "core/modules/Module.h"
#include "core/modules/ModuleLink.h"
#include "core/modules/ModuleRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/diagnostics/Log.h"

#include <stdexcept>

namespace Corvane::Core {
namespace {
const engine::TypeRegistry* Registry() { return engine::TypeRegistry::CurrentOrNull(); }

// Uses the aliasing constructor with an empty owner: the pointer is usable but has no reference
// count, so dropping the last handle deletes nothing. The scene object owns the component, and the
// handle does not keep it alive.
std::shared_ptr<IModule> Unowned(IModule* module) {
  return module == nullptr ? nullptr : std::shared_ptr<IModule>(std::shared_ptr<void>(), module);
}

// IModule has no SetConfig, so the two module bases are tried in turn. A module derived from
// neither keeps no configuration, without an error.
void SetConfig(IModule& module, const ModuleConfigLink& configLink) {
  if (auto* plain = dynamic_cast<Module*>(&module))
    plain->SetConfig(configLink);
  else if (auto* component = dynamic_cast<BehaviourModule*>(&module))
    component->SetConfig(configLink);
}
}  // namespace

std::shared_ptr<IModule> RuntimeModuleFactory::CreateModule(const ModuleLink& link) {
  if (const TypeEntry* implementation = ModuleLinkResolver::ImplementationType(link)) {
    // A configurable class whose link has no value gets null here, so a plain one then needs its
    // constructor without arguments. The interface search differs: it passes an empty link and
    // uses withConfig.
    const bool configGoes = IsConfigurable(implementation) && link.configLink.HasValue();
    // The result is final: if this class fails to construct, the failure is logged and null
    // returned, with no fallback to the link's interface.
    return CreateByType(*implementation, configGoes ? &link.configLink : nullptr, true);
  }
  if (const TypeEntry* interfaceEntry = ModuleLinkResolver::InterfaceType(link))
    return CreateAnyImplementation(interfaceEntry->Type(), &link.configLink);
  return nullptr;
}

std::shared_ptr<IModule> RuntimeModuleFactory::CreateModule(std::type_index interfaceType) {
  return CreateAnyImplementation(interfaceType, nullptr);
}

std::shared_ptr<IModule> RuntimeModuleFactory::CreateAnyImplementation(std::type_index interfaceType,
                                                                       const ModuleConfigLink* configLink) {
  // The component arrives unconfigured because its class is not known until the search has made
  // it. Its runtime type is then looked up to decide whether a configuration applies.
  if (std::shared_ptr<IModule> module = FindBehaviourImplementation(interfaceType)) {
    const engine::TypeRegistry* registry = Registry();
    const TypeEntry* moduleType = registry != nullptr ? registry->Find(std::type_index(typeid(*module))) : nullptr;
    if (IsConfigurable(moduleType)) SetConfig(*module, configLink != nullptr ? *configLink : ModuleConfigLink());
    return module;
  }
  return FindPureImplementation(interfaceType, configLink);
}

std::shared_ptr<IModule> RuntimeModuleFactory::FindBehaviourImplementation(std::type_index interfaceType) {
  const engine::TypeRegistry* registry = Registry();
  if (registry == nullptr) return nullptr;
  for (const TypeEntry* entry : registry->Entries()) {
    // The first match ends the search even when its creation yields null; the caller then moves on
    // to plain classes.
    if (entry->IsComponent() && registry->Implements(*entry, interfaceType)) return CreateByType(*entry, nullptr, true);
  }
  return nullptr;
}

std::shared_ptr<IModule> RuntimeModuleFactory::FindPureImplementation(std::type_index interfaceType,
                                                                      const ModuleConfigLink* configLink) {
  const engine::TypeRegistry* registry = Registry();
  if (registry == nullptr) return nullptr;
  const ModuleConfigLink noConfig;
  for (const TypeEntry* entry : registry->Entries()) {
    if (entry->IsComponent() || !registry->Implements(*entry, interfaceType)) continue;
    const bool configurable = IsConfigurable(entry);
    // A configurable class must receive a non-null link, since that selects its withConfig
    // constructor. A null result moves the loop on to the next class.
    if (std::shared_ptr<IModule> module =
            CreateByType(*entry, configurable ? (configLink != nullptr ? configLink : &noConfig) : nullptr, false))
      return module;
  }
  return nullptr;
}

bool RuntimeModuleFactory::IsConfigurable(const TypeEntry* moduleType) {
  if (moduleType == nullptr) return false;
  const ModuleAttributes* attributes = FindModuleAttributes(moduleType->Type());
  return attributes != nullptr && attributes->configurable.has_value();
}

const RuntimeModuleFactory::TypeEntry* RuntimeModuleFactory::FindDefaultModuleImplementation(
    std::type_index moduleInterface) {
  const engine::TypeRegistry* registry = Registry();
  if (registry == nullptr) return nullptr;
  for (const TypeEntry* entry : registry->Entries()) {
    if (!registry->Implements(*entry, moduleInterface)) continue;
    const ModuleAttributes* attributes = FindModuleAttributes(entry->Type());
    if (attributes != nullptr && attributes->defaultModule) return entry;
  }
  return nullptr;
}

// For plain classes, configLink also picks the constructor: non-null requires withConfig, null
// requires withoutArguments, and neither substitutes for the other.
std::shared_ptr<IModule> RuntimeModuleFactory::CreateByType(const TypeEntry& moduleType,
                                                            const ModuleConfigLink* configLink, bool logFailures) {
  if (moduleType.IsComponent()) {
    std::unique_ptr<engine::Component> created = moduleType.Create<engine::Component>();
    if (!created) return nullptr;
    engine::GameObject* object = engine::GameObject::Create(ShortTypeName(moduleType.Type()));
    engine::Object::DontDestroyOnLoad(object);
    engine::Component* component = object->AddComponent(std::move(created));
    auto* module = dynamic_cast<IModule*>(component);
    if (module != nullptr && configLink != nullptr) SetConfig(*module, *configLink);
    return Unowned(module);
  }

  // A missing constructor is thrown as well, so it takes the same path as an exception from the
  // module's own constructor: logged if asked, then null.
  try {
    const ModuleConstructors* constructors = moduleType.OwnTrait<ModuleConstructors>();
    std::shared_ptr<IModule> module;
    if (constructors != nullptr && configLink != nullptr && constructors->withConfig)
      module = constructors->withConfig(*configLink);
    else if (constructors != nullptr && configLink == nullptr && constructors->withoutArguments)
      module = constructors->withoutArguments();
    else
      throw std::runtime_error("No suitable constructor found for " + moduleType.Name() +
                               (configLink != nullptr ? " taking a ModuleConfigLink" : ""));
    return module;
  } catch (...) {
    if (logFailures) engine::Log::Exception(std::current_exception());
    return nullptr;
  }
}
}  // namespace Corvane::Core
