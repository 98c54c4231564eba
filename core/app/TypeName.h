#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace Corvane::Core {
/// The namespace-qualified name of a type, as C++ writes it ("Corvane::Core::ITimer").
std::string QualifiedTypeName(std::type_index type);

/// A type's short name: its own name without namespace and without the enclosing class
/// ("Corvane::Core::LocalizationManager::SelectedLanguage" gives "SelectedLanguage"). Template arguments are
/// dropped and their count appended after a backtick ("std::vector<int>" gives "vector`2": the allocator counts).
std::string ShortTypeName(std::type_index type);

template <class T>
std::string ShortTypeName() {
  return ShortTypeName(std::type_index(typeid(T)));
}
}  // namespace Corvane::Core
