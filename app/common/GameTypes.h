#pragma once

namespace engine {
class TypeRegistry;
}

namespace leaprun_app {

/// Fills `registry` with every class the game's templates and data assets can name, in the one fixed order: the
/// engine core first, then each engine part, the packages, the framework, the race, the windows, the services and the
/// screens. Every program and the check of the shipped assets use this one list.
void RegisterGameTypes(engine::TypeRegistry& registry);

}  // namespace leaprun_app
