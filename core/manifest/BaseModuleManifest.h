#pragma once

#include "core/manifest/IModuleFactory.h"
#include "core/manifest/RuntimeModuleFactory.h"
#include "core/modules/ModuleLink.h"
#include "engine/assets/ScriptableObject.h"

#include <memory>
#include <optional>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Corvane::Core {
/// The module manifest: a data asset whose `ModuleLink` fields, in declaration order, are the application's
/// modules. Derive a manifest from `ModuleManifest<Derived>`, which walks the fields its record lists.
class BaseModuleManifest : public engine::ScriptableObject, public IModuleFactory {
 public:
  /// One module-link field: its link, its name and the interface its `LinkInterfaceFilter` names, if any.
  struct ModuleField {
    const ModuleLink* link = nullptr;
    std::string_view name;
    std::optional<std::type_index> interfaceFilter;
  };

  /// The module of `FindModuleLink` for the interface, or null without such a link.
  std::shared_ptr<IModule> CreateModule(std::type_index interfaceType) override;
  /// From the link's template or by type; else the manifest's own factory; else null, with "Cannot find any
  /// implementation of type <b>{0}</b>!" in the error log.
  std::shared_ptr<IModule> CreateModule(const ModuleLink& link) override;
  /// The links of `GetModuleFields()`, in field order.
  std::vector<ModuleLink> GetModuleLinks() override;

  /// The fields holding a link that is not empty and whose implementation resolves, read afresh on each call.
  std::vector<ModuleField> GetModuleFields() const;
  /// The link of the first field filtered to exactly this interface, or none.
  std::optional<ModuleLink> FindModuleLink(std::type_index interfaceType) const;
  template <class T>
  std::optional<ModuleLink> FindModuleLink() const {
    return FindModuleLink(std::type_index(typeid(T)));
  }

 protected:
  /// Every module-link field of the concrete manifest, in declaration order.
  virtual std::vector<ModuleField> AllModuleFields() const = 0;

 private:
  RuntimeModuleFactory runtimeModuleFactory;
};

/// The base of a concrete manifest. `Derived` lists its fields with `ENGINE_RECORD` (the `ModuleLink` ones are its
/// modules) and may declare `static std::optional<std::type_index> LinkInterfaceFilter(std::string_view field)`
/// naming the interface a field stands for.
template <class Derived>
class ModuleManifest : public BaseModuleManifest {
 protected:
  std::vector<ModuleField> AllModuleFields() const override {
    std::vector<ModuleField> fields;
    const auto& self = static_cast<const Derived&>(*this);
    Derived::VisitRecordFields([&](std::string_view name, auto member) {
      using Member = std::remove_cvref_t<decltype(self.*member)>;
      if constexpr (std::is_same_v<Member, ModuleLink>) {
        ModuleField field{&(self.*member), name, std::nullopt};
        if constexpr (requires { Derived::LinkInterfaceFilter(name); })
          field.interfaceFilter = Derived::LinkInterfaceFilter(name);
        fields.push_back(field);
      }
    });
    return fields;
  }
};
}  // namespace Corvane::Core
