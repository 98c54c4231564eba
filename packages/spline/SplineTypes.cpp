/*
 * Makes the spline component known to the type registry that the caller passes in.
 */
#include "packages/spline/SplineTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "packages/spline/Spline.h"

namespace packages::spline {

void RegisterSplineTypes(engine::TypeRegistry& registry) { registry.Register<Spline>(); }

}  // namespace packages::spline
