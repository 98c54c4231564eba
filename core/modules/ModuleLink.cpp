/*
 * Builds, compares and hashes module links. Types are stored as qualified names, and equality and
 * hash both leave the configuration out, so equal links hash alike.
 */
#include "core/modules/ModuleLink.h"

#include "core/app/TypeName.h"

#include <functional>

namespace Corvane::Core {
namespace {
std::uint32_t TextHash(const std::string& text) {
  if (text.empty()) return 0;
  const std::size_t hash = std::hash<std::string>{}(text);
  // Folds the upper half of the hash into the lower, so both influence the 32 bits kept.
  return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}
}  // namespace

ModuleLink::ModuleLink(std::type_index interface) : interfaceType(QualifiedTypeName(interface)) {}

ModuleLink::ModuleLink(std::type_index implementation, std::type_index interface, BehaviourModuleLink behaviour,
                       ModuleConfigLink config)
    : implementationType(QualifiedTypeName(implementation)),
      interfaceType(QualifiedTypeName(interface)),
      behaviourLink(std::move(behaviour)),
      configLink(std::move(config)) {}

bool ModuleLink::IsEmpty() const {
  return implementationType.empty() && interfaceType.empty() && behaviourLink.Path == Link::NullPath;
}

bool operator==(const ModuleLink& a, const ModuleLink& b) {
  return a.behaviourLink == b.behaviourLink && a.interfaceType == b.interfaceType &&
         a.implementationType == b.implementationType;
}

// Null stands for an empty link, and IsEmpty ignores the configuration, so a link holding just a
// configuration also equals null.
bool ModuleLink::AreEqual(const ModuleLink* a, const ModuleLink* b) {
  if (a == nullptr && b == nullptr) return true;
  if (a == nullptr) return b->IsEmpty();
  if (b == nullptr) return a->IsEmpty();
  return *a == *b;
}

std::int32_t ModuleLink::GetHashCode() const {
  const std::uint32_t a = TextHash(implementationType);
  const std::uint32_t b = TextHash(interfaceType);
  const auto c = behaviourLink.Path == Link::NullPath ? 0u : static_cast<std::uint32_t>(behaviourLink.GetHashCode());
  // Unsigned arithmetic makes the overflow wrap in a defined way. An empty link has a, b and c all
  // 0 and hashes to 1102684339.
  const std::uint32_t hash =
      a * static_cast<std::uint32_t>(-2087829359) + b * static_cast<std::uint32_t>(-1521134295) + c + 1102684339u;
  return static_cast<std::int32_t>(hash);
}
}  // namespace Corvane::Core
