/*
 * Keeps one process-wide table from type names to factories and makes behaviour instances from it.
 */
#include "engine/anim/StateMachineBehaviourTypes.h"

#include <map>
#include <utility>

namespace engine {

namespace {
std::map<std::string, StateMachineBehaviourTypes::Factory, std::less<>>& Factories() {
  // Built on first use, so registering works even during static initialisation; std::less<> allows
  // lookup by string_view without making a string.
  static std::map<std::string, StateMachineBehaviourTypes::Factory, std::less<>> factories;
  return factories;
}
}  // namespace

void StateMachineBehaviourTypes::Register(std::string typeName, Factory factory) {
  Factories()[std::move(typeName)] = std::move(factory);
}

bool StateMachineBehaviourTypes::IsRegistered(std::string_view typeName) {
  return Factories().find(typeName) != Factories().end();
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviourTypes::Create(std::string_view typeName) {
  auto it = Factories().find(typeName);
  // Calling an empty std::function would throw, so an empty factory reads as an unknown name.
  if (it == Factories().end() || !it->second) return nullptr;
  return it->second();
}

void StateMachineBehaviourTypes::ResetForTests() { Factories().clear(); }

}  // namespace engine
