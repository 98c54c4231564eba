/*
 * Turns the type names in a module link into registry entries and makes the module they describe.
 * `ResolveType` underlies the rest: it tries the registered name, then a remembered qualified
 * name, then an index of all qualified names. `CreateModule` prefers cloning the link's template
 * and falls back to the shared factory. The static caches hold types rather than entries, and each
 * use asks the current registry for the entry, so they stay usable when the registry is replaced.
 */
#include "core/manifest/ModuleLinkResolver.h"

#include "core/app/TypeName.h"
#include "core/manifest/RuntimeModuleFactory.h"
#include "core/modules/BehaviourModule.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"

#include <map>
#include <set>
#include <vector>

namespace Corvane::Core {
namespace {
std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// "Corvane.Core.CoroutineTimer" becomes "Corvane::Core::CoroutineTimer", the form the index uses;
// colons already present pass through unchanged.
std::string WithColons(std::string_view name) {
  std::string text;
  for (char c : name) {
    if (c == '.')
      text += "::";
    else
      text += c;
  }
  return text;
}

/// Finds a class by its qualified C++ name. The names are indexed once per registry (by type, never by entry,
/// so a registry destroyed and replaced at the same address leaves nothing dangling) and indexed again on a
/// miss.
const engine::TypeRegistry::Entry* FindByQualifiedName(const engine::TypeRegistry& registry,
                                                       const std::string& qualified) {
  static const engine::TypeRegistry* indexed = nullptr;
  static std::map<std::string, std::type_index, std::less<>> byName;
  const auto lookUp = [&]() -> const engine::TypeRegistry::Entry* {
    const auto found = byName.find(qualified);
    return found == byName.end() ? nullptr : registry.Find(found->second);
  };
  // A hit in an index built for this registry ends the search. A miss falls through to a rebuild,
  // since classes may have been registered after the index was made; an unknown name therefore
  // costs a full rebuild on each call.
  if (indexed == &registry) {
    if (const engine::TypeRegistry::Entry* entry = lookUp()) return entry;
  }
  // Without this, names from an earlier registry would remain, and `emplace` would not replace
  // them.
  byName.clear();
  for (const engine::TypeRegistry::Entry* entry : registry.Entries())
    byName.emplace(QualifiedTypeName(entry->Type()), entry->Type());
  indexed = &registry;
  return lookUp();
}

/// The first component of `object` whose registered class implements the interface.
engine::Component* ComponentImplementing(const engine::GameObject& object, std::type_index interfaceType) {
  const engine::TypeRegistry* registry = engine::TypeRegistry::CurrentOrNull();
  if (registry == nullptr) return nullptr;
  for (engine::Component* component : object.Components()) {
    // `typeid` on the dereferenced component gives its dynamic class, so the most derived class is
    // looked up and not `Component`.
    const engine::TypeRegistry::Entry* entry = registry->Find(std::type_index(typeid(*component)));
    if (entry != nullptr && registry->Implements(*entry, interfaceType)) return component;
  }
  return nullptr;
}

// The aliasing constructor with an empty owner gives a handle that points at the module but never
// deletes it. Its use count is 0, so a `weak_ptr` made from it is already expired, and the handle
// must not be used after the scene object is destroyed.
std::shared_ptr<IModule> Unowned(IModule* module) {
  return module == nullptr ? nullptr : std::shared_ptr<IModule>(std::shared_ptr<void>(), module);
}
}  // namespace

const ModuleLinkResolver::TypeEntry* ModuleLinkResolver::ResolveType(std::string_view typeName) {
  // Without a comma `find` gives `npos` and `substr` keeps the whole text; "CoroutineTimer, Game"
  // is cut to "CoroutineTimer".
  const std::string_view name = TrimSpaces(typeName.substr(0, typeName.find(',')));
  if (name.empty()) return nullptr;
  const engine::TypeRegistry* registry = engine::TypeRegistry::CurrentOrNull();
  if (registry == nullptr) return nullptr;
  if (const TypeEntry* entry = registry->Find(name)) return entry;
  // A qualified name stands for the same class in every registry, so what it was found as is kept: a link's
  // names are resolved again at every lookup of its module.
  static std::map<std::string, std::type_index, std::less<>> resolved;
  if (const auto known = resolved.find(name); known != resolved.end()) {
    // The remembered type may be absent from the current registry; the search then goes on to the
    // index.
    if (const TypeEntry* entry = registry->Find(known->second)) return entry;
  }
  const TypeEntry* entry = FindByQualifiedName(*registry, WithColons(name));
  // Only successes are remembered, so a class registered later can still be found under a name
  // that failed before.
  if (entry != nullptr) resolved.insert_or_assign(std::string(name), entry->Type());
  return entry;
}

// Takes a type from `pending`, climbs its bases and queues each newly seen interface. If a class's
// base declares X and X extends Y, a query for Y queues X first and then finds Y among the
// declarations of X. The starting class itself is not compared, only what is declared.
bool ModuleLinkResolver::Implements(const TypeEntry& implementation, const TypeEntry& interfaceEntry) {
  const engine::TypeRegistry* registry = engine::TypeRegistry::CurrentOrNull();
  if (registry == nullptr) return false;
  // Walks the declared interfaces and the interfaces they extend; each type once, so that no declaration cycle
  // loops.
  std::set<std::type_index> seen;
  std::vector<const TypeEntry*> pending{&implementation};
  while (!pending.empty()) {
    const TypeEntry* current = pending.back();
    pending.pop_back();
    for (const TypeEntry* entry = current; entry != nullptr; entry = entry->Base()) {
      for (const std::type_index& declared : entry->DeclaredInterfaces()) {
        if (declared == interfaceEntry.Type()) return true;
        if (!seen.insert(declared).second) continue;
        if (const TypeEntry* extended = registry->Find(declared)) pending.push_back(extended);
      }
    }
  }
  return false;
}

std::shared_ptr<IModule> ModuleLinkResolver::CreateModule(const ModuleLink& link) {
  return CreateModule(link, InterfaceType(link));
}

std::shared_ptr<IModule> ModuleLinkResolver::CreateModule(const ModuleLink& link, const TypeEntry* interfaceEntry) {
  const TypeEntry* implementation = ImplementationType(link);
  const bool configGoes =
      implementation != nullptr && link.configLink.HasValue() && RuntimeModuleFactory::IsConfigurable(implementation);

  // Without a resolved interface there is nothing to look for on the template, so it is not even
  // loaded.
  if (interfaceEntry != nullptr && link.behaviourLink.Path != Link::NullPath) {
    const std::shared_ptr<BehaviourModule> prototype = link.behaviourLink.Value();
    engine::GameObject* root = prototype ? prototype->GetGameObject() : nullptr;
    // The template is checked before it is cloned, so an unsuitable one leaves no stray object in
    // the scene.
    if (root != nullptr && ComponentImplementing(*root, interfaceEntry->Type()) != nullptr) {
      engine::GameObject* clone = engine::Instantiate(root);
      engine::Object::DontDestroyOnLoad(clone);
      clone->SetName(root->Name());
      if (configGoes) {
        if (auto* behaviourModule = clone->GetComponent<BehaviourModule>()) behaviourModule->SetConfig(link.configLink);
      }
      // The component is looked up again because the earlier match belongs to the template, not to
      // the clone. If it is no `IModule`, the result is null and the factory below is not tried.
      return Unowned(dynamic_cast<IModule*>(ComponentImplementing(*clone, interfaceEntry->Type())));
    }
  }
  return SharedFactory().CreateModule(link);
}

std::string ModuleLinkResolver::ToString(const ModuleLink& link) {
  std::string text;
  if (const TypeEntry* interfaceEntry = InterfaceType(link)) text += "Interface: " + ShortName(interfaceEntry);
  if (const TypeEntry* implementation = ImplementationType(link))
    text += ", Implementation: " + ShortName(implementation);
  if (link.configLink.Path != Link::NullPath) {
    if (const std::shared_ptr<ModuleConfig> config = link.configLink.Value()) text += ", Config: " + config->Name();
  }
  if (link.behaviourLink.Path != Link::NullPath) {
    if (const std::shared_ptr<BehaviourModule> prototype = link.behaviourLink.Value())
      text += ", Behaviour: " + prototype->GetGameObject()->Name();
  }
  return text.empty() ? "empty" : text;
}

std::string ModuleLinkResolver::ShortName(const TypeEntry* entry) {
  if (entry == nullptr) return {};
  const std::string& name = entry->Name();
  // In "Corvane::Core::CoroutineTimer" the last match is the second colon of the last pair, which
  // leaves "CoroutineTimer".
  const std::size_t separator = name.find_last_of(".:");
  return separator == std::string::npos ? name : name.substr(separator + 1);
}

std::string ModuleLinkResolver::TypeName(std::type_index type) {
  const engine::TypeRegistry* registry = engine::TypeRegistry::CurrentOrNull();
  // With no current registry the lookup is skipped and the C++ name is used, so this works before
  // a registry exists.
  if (const TypeEntry* entry = registry != nullptr ? registry->Find(type) : nullptr) return ShortName(entry);
  return ShortTypeName(type);
}

// Built on the first call and shared by all links; each manifest's own factory is a separate
// object.
RuntimeModuleFactory& ModuleLinkResolver::SharedFactory() {
  static RuntimeModuleFactory factory;
  return factory;
}
}  // namespace Corvane::Core
