#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the race's components, which racer and level templates name, bases before derived classes, and the
/// race's animation-state behaviours.
void RegisterRaceTypes(engine::TypeRegistry& registry);
