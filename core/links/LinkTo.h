#pragma once

#include "core/links/Link.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <type_traits>

namespace Corvane::Core {
namespace detail {
/// The component of a template's root that is a `T` (an interface or component class), as a handle that keeps
/// the template loaded; null when the template does not load or has no such component.
template <class T>
std::shared_ptr<T> LoadTemplateComponent(const std::string& resourcesPath,
                                         std::shared_ptr<engine::Template>& loadedTemplate) {
  loadedTemplate = engine::Resources::Load<engine::Template>(resourcesPath);
  if (!loadedTemplate || loadedTemplate->Root() == nullptr) return nullptr;
  T* component = nullptr;
  for (engine::Component* candidate : loadedTemplate->Root()->Components()) {
    component = dynamic_cast<T*>(candidate);
    if (component != nullptr) break;
  }
  if (component == nullptr) return nullptr;
  return std::shared_ptr<T>(loadedTemplate, component);
}
}  // namespace detail

/// A link to an asset of class `T`, loaded on first use and cached. `T` is an asset class (a config, texture,
/// sprite, text or template), or a component class: then the link names a template and its value is the template
/// root's component of that class.
template <class T>
class LinkTo : public Link {
 public:
  using Link::Link;

  /// The cached asset while it lives; otherwise the asset loaded now from ResourcesPath() (null when none
  /// loads), which is then cached.
  std::shared_ptr<T> Value() const {
    if (cachedObject && CacheAlive()) return cachedObject;
    cachedObject = Load(cachedTemplate);
    return cachedObject;
  }

  /// The path is not "null" and an asset of class `T` loads from it. The load for this test is not cached.
  bool HasValue() const override {
    if (Path == NullPath) return false;
    std::shared_ptr<engine::Template> loaded;
    return Load(loaded) != nullptr;
  }

  void Reset() override {
    Link::Reset();
    cachedObject.reset();
    cachedTemplate.reset();
  }

  /// The value of a link that may be missing: null for a missing link.
  static std::shared_ptr<T> ValueOf(const LinkTo* link) { return link != nullptr ? link->Value() : nullptr; }

 private:
  // Asked only inside the members, so that a link to a class that is only declared here still compiles.
  static constexpr bool IsComponent() { return std::is_base_of_v<engine::Component, T>; }

  std::shared_ptr<T> Load(std::shared_ptr<engine::Template>& loadedTemplate) const {
    if constexpr (IsComponent())
      return detail::LoadTemplateComponent<T>(ResourcesPath(), loadedTemplate);
    else
      return engine::Resources::Load<T>(ResourcesPath());
  }

  bool CacheAlive() const {
    if constexpr (IsComponent())
      return cachedTemplate && cachedTemplate->IsValid();
    else
      return cachedObject->IsValid();
  }

  mutable std::shared_ptr<T> cachedObject;
  mutable std::shared_ptr<engine::Template> cachedTemplate;
};

/// A link to a template whose value is its root's component that implements the interface `T`.
template <class T>
class LinkToInterface : public Link {
 public:
  using Link::Link;

  /// The cached component while its template lives; otherwise loaded now (null when the template does not load
  /// or has no component implementing `T`).
  std::shared_ptr<T> Value() const {
    if (cachedObject && cachedTemplate && cachedTemplate->IsValid()) return cachedObject;
    std::shared_ptr<engine::Template> loaded;
    std::shared_ptr<T> component = detail::LoadTemplateComponent<T>(ResourcesPath(), loaded);
    if (!loaded) return cachedObject = nullptr;
    cachedTemplate = std::move(loaded);
    cachedObject = std::move(component);
    return cachedObject;
  }

  /// True when a component is cached; otherwise false for "null", else whether the template loads with a
  /// component implementing `T` (not cached).
  bool HasValue() const override {
    if (cachedObject && cachedTemplate && cachedTemplate->IsValid()) return true;
    if (Path == NullPath) return false;
    std::shared_ptr<engine::Template> loaded;
    return detail::LoadTemplateComponent<T>(ResourcesPath(), loaded) != nullptr;
  }

  void Reset() override {
    Link::Reset();
    cachedObject.reset();
    cachedTemplate.reset();
  }

  static std::shared_ptr<T> ValueOf(const LinkToInterface* link) { return link != nullptr ? link->Value() : nullptr; }

 private:
  mutable std::shared_ptr<T> cachedObject;
  mutable std::shared_ptr<engine::Template> cachedTemplate;
};
}  // namespace Corvane::Core
