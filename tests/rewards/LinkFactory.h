/*
 * Keeps a list of module links and builds modules from it through the link resolver, looking up
 * the link first when only an interface type is given. The list starts empty, so it must be filled
 * before a lookup can succeed.
 */
#pragma once

#include <memory>
#include <typeindex>
#include <vector>

#include "core/manifest/IModuleFactory.h"
#include "core/manifest/ModuleLinkResolver.h"
#include "core/modules/ModuleLink.h"

namespace rewards_tests {

/// Makes every module of a test application from its link, as the shipped manifest would.
class LinkFactory final : public Corvane::Core::IModuleFactory {
 public:
  std::shared_ptr<Corvane::Core::IModule> CreateModule(std::type_index interfaceType) override {
    for (const auto& link : links) {
      const auto* entry = Corvane::Core::ModuleLinkResolver::InterfaceType(link);
      // The first match wins: a second link for the same interface is not reached.
      if (entry != nullptr && entry->Type() == interfaceType) return CreateModule(link);
    }
    return nullptr;
  }
  std::shared_ptr<Corvane::Core::IModule> CreateModule(const Corvane::Core::ModuleLink& link) override {
    return Corvane::Core::ModuleLinkResolver::CreateModule(link);
  }
  std::vector<Corvane::Core::ModuleLink> GetModuleLinks() override { return links; }

  std::vector<Corvane::Core::ModuleLink> links;
};

}  // namespace rewards_tests
