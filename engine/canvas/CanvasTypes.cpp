/*
 * Adds the canvas classes to the type registry in one pass and links derived types to their bases
 * through Base. A base registered here stands above the first type that names it, so a new type
 * belongs below its own base.
 */
#include "engine/canvas/CanvasTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/FontMaterial.h"
#include "engine/canvas/GridLayoutGroup.h"
#include "engine/canvas/HorizontalLayoutGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Mask.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "engine/canvas/VerticalLayoutGroup.h"
#include "engine/canvas/WorldText.h"

namespace engine {

void CanvasTypes::Register(TypeRegistry& registry) {
  // Transform is the one base named in this function that is not registered in it, which is why
  // the engine types have to be registered earlier.
  registry.Register<RectTransform>().Base<Transform>();
  registry.Register<Canvas>();
  registry.Register<CanvasScaler>();
  registry.Register<CanvasGroup>();
  registry.Register<Mask>();

  registry.Register<Graphic>("Graphic");
  registry.Register<Image>().Base<Graphic>();
  registry.Register<RawImage>().Base<Graphic>();
  registry.Register<Text>().Base<Graphic>();
  registry.Register<WorldText>();

  registry.Register<Selectable>("Selectable");
  registry.Register<Button>().Base<Selectable>();
  registry.Register<Toggle>().Base<Selectable>();
  registry.Register<InputField>().Base<Selectable>();
  registry.Register<ScrollRect>();

  registry.Register<LayoutGroup>("LayoutGroup");
  // The middle link of a chain: it derives from LayoutGroup and is the base of the two groups
  // after it, so it has to stay between them.
  registry.Register<HorizontalOrVerticalLayoutGroup>("HorizontalOrVerticalLayoutGroup").Base<LayoutGroup>();
  registry.Register<HorizontalLayoutGroup>().Base<HorizontalOrVerticalLayoutGroup>();
  registry.Register<VerticalLayoutGroup>().Base<HorizontalOrVerticalLayoutGroup>();
  registry.Register<GridLayoutGroup>().Base<LayoutGroup>();

  registry.Register<FontMaterial>("FontMaterial");
}

}  // namespace engine
