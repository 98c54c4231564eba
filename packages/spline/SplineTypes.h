#pragma once

namespace engine {
class TypeRegistry;
}

namespace packages::spline {

/// Registers the spline component for templates.
void RegisterSplineTypes(engine::TypeRegistry& registry);

}  // namespace packages::spline
