/*
 * Answers requests for modules from the links a concrete manifest holds. `AllModuleFields`
 * supplies the raw fields, `GetModuleFields` narrows them to the usable ones, and both the list of
 * links and the search by interface build on that. A link found by interface then goes through the
 * same creation path as one passed in directly.
 */
#include "core/manifest/BaseModuleManifest.h"

#include "core/manifest/ModuleLinkResolver.h"
#include "engine/diagnostics/Log.h"

namespace Corvane::Core {
std::shared_ptr<IModule> BaseModuleManifest::CreateModule(std::type_index interfaceType) {
  const std::optional<ModuleLink> link = FindModuleLink(interfaceType);
  return link ? CreateModule(*link) : nullptr;
}

std::shared_ptr<IModule> BaseModuleManifest::CreateModule(const ModuleLink& link) {
  if (!link.IsEmpty()) {
    if (std::shared_ptr<IModule> module =
            ModuleLinkResolver::CreateModule(link, ModuleLinkResolver::InterfaceType(link)))
      return module;
  }
  // Reached for an empty link as well as for one the resolver could make nothing of.
  if (std::shared_ptr<IModule> module = runtimeModuleFactory.CreateModule(link)) return module;
  engine::Log::Error("Cannot find any implementation of type <b>" + ModuleLinkResolver::ToString(link) + "</b>!");
  return nullptr;
}

std::vector<ModuleLink> BaseModuleManifest::GetModuleLinks() {
  std::vector<ModuleLink> links;
  for (const ModuleField& field : GetModuleFields()) links.push_back(*field.link);
  return links;
}

std::vector<BaseModuleManifest::ModuleField> BaseModuleManifest::GetModuleFields() const {
  std::vector<ModuleField> fields;
  for (const ModuleField& field : AllModuleFields()) {
    // A field dropped here is also invisible to `FindModuleLink`, so a later field with the same
    // interface can take its place.
    if (!field.link->IsEmpty() && ModuleLinkResolver::HasImplementation(*field.link)) fields.push_back(field);
  }
  return fields;
}

std::optional<ModuleLink> BaseModuleManifest::FindModuleLink(std::type_index interfaceType) const {
  for (const ModuleField& field : GetModuleFields()) {
    if (field.interfaceFilter && *field.interfaceFilter == interfaceType) return *field.link;
  }
  return std::nullopt;
}
}  // namespace Corvane::Core
