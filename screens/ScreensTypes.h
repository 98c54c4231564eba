#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the game's screens, the panels and widgets that scene and window templates name, bases before derived
/// classes. Call it after the race's and the window manager's types.
void RegisterScreensTypes(engine::TypeRegistry& registry);
