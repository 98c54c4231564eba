#include "engine/canvas/Mask.h"

#include "engine/canvas/RectTransform.h"

namespace engine {

void Mask::Awake() { RectTransform::InvalidatePartsOf(GetTransform()); }

void Mask::OnDestroy() { RectTransform::InvalidatePartsOf(GetTransform()); }

}  // namespace engine
